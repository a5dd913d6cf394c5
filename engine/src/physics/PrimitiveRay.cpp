// Closed-form ray entries into boxes, spheres and capsules, in the shape's own
// frame (f: the ray's start, d: from start to end; the entry is f + t·d, t in [0, 1]).
#include "physics/PrimitiveRay.h"

#include <cmath>
#include <utility>

namespace Engine::PhysicsDetail {

namespace {

constexpr btScalar kParallel = btScalar(1e-12);

// The box [-h, h]: the entry and the axis of the face entered (-1: none, the
// start lies on or in the box).
bool BoxEntry(const btVector3& f, const btVector3& d, const btVector3& h, btScalar& t, int& axis) {
  btScalar enter = 0, leave = 1;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (f[i] < -h[i] || f[i] > h[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar a = (-h[i] - f[i]) * inv, b = (h[i] - f[i]) * inv;
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    if (b < leave) leave = b;
    if (enter > leave) return false;
  }
  t = enter;
  return true;
}

bool InBox(const btVector3& p, const btVector3& h) {
  return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
}

// The sphere of radius r round `c`, entered from outside.
bool SphereEntry(const btVector3& f, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 o = f - c;
  const btScalar a = d.dot(d);
  if (a < kParallel) return false;
  const btScalar b = o.dot(d);
  const btScalar disc = b * b - a * (o.dot(o) - r * r);
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

// The capsule round the segment from -H to +H on axis `up`, radius r; with the
// entry point's nearest point on that segment (for the normal).
bool CapsuleEntry(const btVector3& f, const btVector3& d, int up, btScalar H, btScalar r, btScalar& t,
                  btVector3& core) {
  bool found = false;
  t = 2;
  btVector3 fp = f, dp = d;
  fp[up] = 0;
  dp[up] = 0;
  const btScalar a = dp.dot(dp);
  if (a > kParallel) {
    const btScalar b = fp.dot(dp);
    const btScalar disc = b * b - a * (fp.dot(fp) - r * r);
    if (disc >= 0) {
      const btScalar side = (-b - std::sqrt(disc)) / a;
      const btScalar along = f[up] + side * d[up];
      if (side >= 0 && side <= 1 && std::fabs(along) <= H) {
        found = true;
        t = side;
        core = btVector3(0, 0, 0);
        core[up] = along;
      }
    }
  }
  for (const btScalar end : {-H, H}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    btScalar cap;
    if (SphereEntry(f, d, c, r, cap) && cap < t) {
      found = true;
      t = cap;
      core = c;
    }
  }
  return found;
}

btScalar CapsuleDistance(const btVector3& p, int up, btScalar H) {
  btVector3 core(0, 0, 0);
  core[up] = std::fmax(-H, std::fmin(H, p[up]));
  return (p - core).length();
}

bool Unscaled(const btCollisionShape& shape) {
  const btVector3& s = shape.getLocalScaling();
  return s.x() == 1 && s.y() == 1 && s.z() == 1;
}

}  // namespace

PrimitiveRayAnswer RayAgainstPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                       const btVector3& to, PrimitiveRayHit& hit) {
  using A = PrimitiveRayAnswer;
  if (!Unscaled(shape)) return A::Unsure;
  const btVector3 f = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - f;
  btVector3 normal;
  btScalar t = 1;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 padded = h + btVector3(kRayPad, kRayPad, kRayPad);
      int axis = -1;
      if (InBox(f, padded)) return A::Unsure;
      if (!BoxEntry(f, d, padded, t, axis)) return A::Miss;
      if (!BoxEntry(f, d, h, t, axis) || axis < 0) return A::Unsure;
      normal = btVector3(0, 0, 0);
      normal[axis] = d[axis] > 0 ? -1 : 1;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      const btVector3 centre(0, 0, 0);
      if (f.length() <= r + kRayPad) return A::Unsure;
      if (!SphereEntry(f, d, centre, r + kRayPad, t)) return A::Miss;
      if (!SphereEntry(f, d, centre, r, t)) return A::Unsure;
      normal = (f + d * t).normalized();
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int up = capsule.getUpAxis();
      const btScalar H = capsule.getHalfHeight(), r = capsule.getRadius();
      btVector3 core;
      if (CapsuleDistance(f, up, H) <= r + kRayPad) return A::Unsure;
      if (!CapsuleEntry(f, d, up, H, r + kRayPad, t, core)) return A::Miss;
      if (!CapsuleEntry(f, d, up, H, r, t, core)) return A::Unsure;
      normal = (f + d * t - core).normalized();
      break;
    }
    default:
      return A::Unsure;
  }
  hit.fraction = t;
  hit.normal = pose.getBasis() * normal;
  return A::Hit;
}

}  // namespace Engine::PhysicsDetail
