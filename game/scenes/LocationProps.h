#pragma once
// The simple pieces the locations are built from: boxes, houses with a doorway,
// trees, fences, rocks, water. Everything solid is a static collider (no rigid
// body), so the navigation mesh walks on and around it; trees' crowns, roofs'
// overhangs and water are drawn only. Primitive meshes in plain colours.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/scenes/MatchSetup.h"

namespace Engine {
class Node;
class Scene;
}  // namespace Engine

namespace Brakka::Scenes {

/// A static box of `size` centred at `centre`, turned `yaw` degrees about up.
Engine::Node& PropBox(Engine::Scene& scene, const std::string& name, Engine::Vector3 centre, Engine::Vector3 size,
                      float yaw, Engine::Color color);

/// A drawn-only box (no collider).
Engine::Node& PropMesh(Engine::Scene& scene, const std::string& name, Engine::Vector3 centre, Engine::Vector3 size,
                       float yaw, Engine::Color color);

struct HouseLook {
  Engine::Color wall{0.78f, 0.72f, 0.62f};
  Engine::Color roof{0.55f, 0.22f, 0.16f};
  /// Wall height, metres.
  float height = 3.2f;
  /// Storeys drawn as a band of windows each.
  int storeys = 1;
};

/// A house standing on `base` (its floor centre), `width` along its local x and
/// `depth` along z, turned `yaw`: four walls 0.3 m thick reaching 1 m below the
/// floor (for uneven ground), a doorway 1.2 m wide in the front wall (local −z),
/// a roof and windows. Returns where its door goes (the hinge at the doorway's
/// left edge, on the floor).
DoorSpot PropHouse(Engine::Scene& scene, const std::string& name, Engine::Vector3 base, float width, float depth,
                   float yaw, const HouseLook& look = {});

/// A tree on `base`: a solid trunk and a crown drawn above it; `kind` 0 is a
/// broadleaf, 1 a conifer.
void PropTree(Engine::Scene& scene, Engine::Vector3 base, float height, int kind);

/// A fence of posts and two rails from `a` to `b` (on the ground at both ends),
/// solid, 1.1 m tall.
void PropFence(Engine::Scene& scene, Engine::Vector3 a, Engine::Vector3 b);

/// A flat water surface (drawn only, see-through) of `size` on x and z at `centre`.
void PropWater(Engine::Scene& scene, Engine::Vector3 centre, Engine::Vector3 size, float yaw);

/// The world's end: four unseen walls "Edge", 2 m thick and `height` tall (centred
/// at half of it), standing 4 m inside the sides of a square `halfSize` metres
/// from the centre to each side.
void EdgeWalls(Engine::Scene& scene, float halfSize, float height);

/// A small deterministic random sequence for placing props (the same location
/// every load, whatever the game's seed).
class PropRandom {
 public:
  explicit PropRandom(unsigned seed) : state_(seed * 2654435761u + 1) {}
  /// A value in [lo, hi).
  float Range(float lo, float hi);

 private:
  unsigned state_;
};

}  // namespace Brakka::Scenes
