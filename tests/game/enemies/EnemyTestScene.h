#pragma once
// Small scenes for the enemy tests: a floor, optional walls, the player (the
// real player rig, no camera) and soldiers or zombies built by the enemy rigs,
// on a navigation mesh built from the scene. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyBehaviourStates.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/enemies/ZombieBehaviourStates.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "support/ScratchPreferences.h"

namespace EnemyTest {

using namespace Engine;
using namespace Brakka;

constexpr float kFrame = 1.0f / 60.0f;

// The game's preference store is made once per process; keep it off the real one.
class ScratchPreferences : public TestSupport::ScratchPreferences {
 public:
  ScratchPreferences() : TestSupport::ScratchPreferences("enemies") {}
};

class EnemyScene : public ::testing::Test {
 protected:
  EnemyScene() { BuildTestFloor(scene, 80); }

  Node& Wall(Vector3 centre, Vector3 size) {
    Node& n = scene.CreateNode("Wall");
    n.SetPosition(centre);
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return n;
  }

  /// The player standing still at `position`, facing +Z unless turned.
  PlayerBehaviour& AddPlayer(Vector3 position, float yaw = 0) {
    PlayerRigOptions o;
    o.position = position;
    o.yaw = yaw;
    o.withCamera = false;
    playerRig = BuildPlayerRig(scene, o);
    return *playerRig.player;
  }

  /// A soldier at `position` facing +Z, with short ranges: attack within 8 m,
  /// chase from 12 m, nothing beyond 30 m.
  SoldierRig AddSoldier(Vector3 position, std::vector<Vector3> waypoints = {},
                        std::function<void(EnemyBehaviour&)> configure = {}, float waitTime = 0) {
    SoldierRigOptions o;
    o.position = position;
    o.waypoints = std::move(waypoints);
    o.waitTime = waitTime;
    o.configure = [configure](EnemyBehaviour& e) {
      e.InnerAttackRadius = 8;
      e.OuterAttackRadius = 12;
      e.MaxPlayerDetectionRadius = 30;
      if (configure) configure(e);
    };
    return BuildSoldierRig(scene, o);
  }
  ZombieRig AddZombie(Vector3 position, std::vector<Vector3> waypoints = {},
                      std::function<void(ZombieBehaviour&)> configure = {}) {
    ZombieRigOptions o;
    o.position = position;
    o.waypoints = std::move(waypoints);
    o.configure = std::move(configure);
    return BuildZombieRig(scene, o);
  }
  /// A wall 3 m tall and 6 m wide across the line from the origin to +Z, at z.
  Node& WallAcross(float z) { return Wall({0, 1.5f, z}, {6, 3, 0.5f}); }
  /// Moves the player (between frames).
  void PlacePlayer(Vector3 p) { playerRig.node->SetPosition(p); }

  /// Builds the navigation mesh (after all static geometry) and runs the first frame.
  void Start() {
    ASSERT_TRUE(world.GetModule<NavMesh>().Build(scene));
    Frames(1);
  }
  void Frames(int n) { world.RunFrames(n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  template <class Done>
  bool RunUntil(Done&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }

  World world;
  Scene& scene = world.ActiveScene();
  PlayerRig playerRig;
};

inline float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace EnemyTest
