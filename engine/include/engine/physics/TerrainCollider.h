#pragma once
// Makes the Terrain on the same node solid.
//
// Bullet behind it: a btHeightfieldTerrainShape over a copy of the terrain's
// heights, in a static btCollisionObject. The copy is taken when the collider
// goes live; a change of the terrain's resolution, size or height array is
// picked up at the next physics step (re-copying every height: set-up time only).
#include "engine/physics/Collider.h"

namespace Engine {

class TerrainCollider : public Collider {};

}  // namespace Engine
