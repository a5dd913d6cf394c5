#pragma once
#include "engine/math/Vector3.h"

namespace Engine {

/// A rotation. Euler angles are degrees; a rotation from Euler (x, y, z) applies
/// z first, then x, then y, and angles read back lie in [0, 360). A positive angle
/// about X tilts forward down; a positive angle about Y turns forward to the right.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  /// The rotation that turns +Z onto forward with its +Y as close to up as possible.
  /// A zero forward gives the identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation (the shorter way round); cheap and good for small steps.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  /// Euler angles of this rotation, each in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  /// Inline: the animators normalise every bone every frame.
  Quaternion Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < Epsilon) return Identity();
    return {x / m, y / m, z / m, w / m};
  }

  Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Engine
