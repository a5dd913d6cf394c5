#pragma once
// A node's layer as Bullet sees it: one bit of the collision group. Layers out of
// range count as the default layer. Private to engine/src/physics.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include "engine/physics/Layers.h"

namespace Engine::PhysicsDetail {

inline int ClampLayer(int layer) { return layer >= 0 && layer < Layers::Count ? layer : 0; }
inline int LayerBit(int layer) { return static_cast<int>(1u << ClampLayer(layer)); }

}  // namespace Engine::PhysicsDetail
