#pragma once
// Conversions between our math types and Bullet's. Both use the same numbers
// for the same directions and rotations (Y up, +Z forward, +X right), so these
// are plain copies.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine::PhysicsDetail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quaternion FromBt(const btQuaternion& q) {
  return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace Engine::PhysicsDetail
