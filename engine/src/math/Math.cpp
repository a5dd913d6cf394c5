/*
 * Holds the longer vector and quaternion routines: smoothing, angles, and building and blending
 * rotations. Callers pass and receive angles in degrees, and the conversion to radians happens
 * around the trigonometric calls. Vector3::Slerp turns its direction with a quaternion, and most
 * rotation builders go through AngleAxis. Parallel, opposite or near-zero inputs often get a
 * branch of their own, because the general formula would divide by almost nothing there.
 */
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// The velocity is both input and output: the caller keeps it between calls and passes the same
// variable each time. A deltaTime of zero or less leaves it untouched and avoids the division
// further down.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (deltaTime <= 0.0f) return current;
  // Critically damped spring, integrated with the usual rational approximation of exp.
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // With a smoothTime of 0.5 and a deltaTime of 0.1, omega is 4, x is 0.4 and this gives about
  // 0.670, very close to e to the power -0.4.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the distance the spring reacts to, and so its speed: a maxSpeed of 10 with a smoothTime
  // of 0.5 lets it see at most 5 units. The target is then moved to match, which is why the real
  // one was saved above.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // The test is true when the output has passed the target from either side, and also when it
    // has just reached it from above.
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos returns NaN.
  float c = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Rad2Deg;
}

// The axis only decides the sign. Turning (1, 0, 0) to (0, 1, 0) gives 90 about (0, 0, 1) and -90
// about (0, 0, -1).
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // The second test prevents a division by zero when the points coincide. A negative maxDistance
  // gets past both tests for separate points and moves away from the target.
  if (m <= maxDistance || m < Epsilon) return target;
  return current + d / m * maxDistance;
}

// Direction and length are blended separately: halfway between lengths 2 and 4 the result has
// length 3. If either vector is near zero it has no direction, so a plain Lerp is used.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  float ma = a.Magnitude(), mb = b.Magnitude();
  if (ma < Epsilon || mb < Epsilon) return LerpUnclamped(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float angle = Angle(na, nb);
  float length = ma + (mb - ma) * t;
  // Almost parallel vectors have a cross product too short to give a reliable axis, and a straight
  // blend is as good at this angle.
  if (angle < 1e-3f) return LerpUnclamped(na, nb, t).Normalized() * length;
  Vector3 axis = Cross(na, nb);
  if (axis.SqrMagnitude() < 1e-12f) {
    // Opposite directions: any perpendicular axis is a shortest way.
    axis = Cross(na, std::fabs(na.y) < 0.99f ? Up() : Right());
  }
  return Quaternion::AngleAxis(angle * t, axis) * na * length;
}

// Each component is smoothed on its own, so maxSpeed applies per axis and a diagonal move can be
// faster than it.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  return {Engine::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          Engine::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          Engine::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A normalized axis has length 1 or, if it was too short, 0; a threshold of 0.5 tells the two
  // apart despite rounding.
  if (n.SqrMagnitude() < 0.5f) return Identity();
  // A quaternion stores half the angle: 180 degrees about (0, 1, 0) gives (0, 1, 0, 0).
  float half = degrees * Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
}

static float WrapDegrees(float a) {
  float r = Repeat(a, 360.0f);
  // A tiny negative angle can round up to 360 itself; folding it to 0 keeps the result below 360.
  return r >= 360.0f ? 0.0f : r;
}

// Reverses Euler by reading the angles out of the rotation matrix that the quaternion stands for.
// The x angle comes from asin, so it lies within 90 degrees of level before wrapping.
Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  float r12 = 2.0f * (q.y * q.z - q.w * q.x);
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Looking straight up or down: z and y turn about the same axis, so give it all to y.
    ex = sx > 0 ? Pi / 2 : -Pi / 2;
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    // The angles may differ from those put in, though the rotation is the same: x 90, y 30, z 10
    // comes back as x 90, y 20, z 0.
    ez = 0.0f;
  }
  return {WrapDegrees(ex * Rad2Deg), WrapDegrees(ey * Rad2Deg), WrapDegrees(ez * Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 0.5f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-10f) {
    // Up and forward are parallel: any right will do; keep it stable.
    r = Vector3::Cross(std::fabs(f.z) < 0.99f ? Vector3::Forward() : Vector3::Right(), f);
  }
  r = r.Normalized();
  // Recomputed from f and r so that the three axes are perpendicular; the up passed in only hints
  // at the roll.
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch computes the component that is sure to be large and divides by it, so s stays well
  // away from zero. For a half turn about y the trace is -1, the third branch gives s = 4, and y
  // becomes 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  if (d < -0.999999f) {
    // For opposite vectors the cross product vanishes, so any axis perpendicular to a serves for
    // the half turn.
    Vector3 axis = Vector3::Cross(a, std::fabs(a.y) < 0.99f ? Vector3::Up() : Vector3::Right());
    return AngleAxis(180.0f, axis);
  }
  return AngleAxis(Vector3::Angle(a, b), Vector3::Cross(a, b));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0.0f) {
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Close rotations make sin(theta) nearly zero, and the weights below divide by it.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(Clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

// Cheaper than Slerp, but the turning speed is not quite even over t. The result is normalized
// because a straight blend falls short of unit length.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the dot product is the cosine of half the
  // angle: 0.7071 means 45, so the result is 90.
  float d = std::fmin(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a maxDegrees of 30, t is one third. A negative maxDegrees is clamped
  // to 0 in Slerp, so the rotation does not back away.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace Engine
