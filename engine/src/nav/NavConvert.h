#pragma once
// Recast and Detour work in a right-handed space with Y up; ours is left-handed
// with +Z forward. Negating Z maps one onto the other, both ways, for points and
// directions alike. The mirror also reverses triangle winding (see NavGeometry).
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include "engine/math/Vector3.h"

namespace Engine::NavConvert {

inline void ToRecast(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

inline Vector3 FromRecast(const float* p) { return {p[0], p[1], -p[2]}; }

}  // namespace Engine::NavConvert
