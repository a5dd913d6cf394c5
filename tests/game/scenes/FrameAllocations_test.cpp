// Steady frames allocate nothing: once a scene has warmed up (pools filled, every
// enemy through its states once), the frames after it take no memory from the
// heap. Counted with the counting operator new of this test executable.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/input/InputController.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "support/AllocationCounterImpl.h"

using namespace Brakka;

namespace {

constexpr float kFrame = 1.0f / 60;

// A walled yard in the middle of a field; the player walks to and fro inside it
// with its camera while soldiers and zombies patrol the field round it, waiting at
// every waypoint (named sequences), changing gait (animator-float tweens) and
// looking at the yard now and then (sight lines, blocked by the walls).
struct PatrolYard : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();

  Engine::LogLevel logLevel = Engine::Log::MinimumLevel();

  void SetUp() override {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    InputController::Reset();
    BuildTestFloor(scene, 80);
    Wall({0, 1.5f, 6}, {12, 3, 0.5f});
    Wall({0, 1.5f, -6}, {12, 3, 0.5f});
    Wall({6, 1.5f, 0}, {0.5f, 3, 12});
    Wall({-6, 1.5f, 0}, {0.5f, 3, 12});
    BuildPlayerRig(scene);
    for (int i = 0; i < 16; ++i) {
      const float x = -30.0f + 60.0f * static_cast<float>(i % 4) / 3.0f;
      const float z = i < 8 ? -20.0f - 4.0f * static_cast<float>(i / 4) : 20.0f + 4.0f * static_cast<float>(i / 12);
      EnemyRigOptions o;
      o.position = {x, 0, z};
      o.yaw = static_cast<float>(i * 53 % 360);
      o.waypoints = {{x, 0, z}, {x + 5, 0, z}, {x + 5, 0, z + (z < 0 ? -4.0f : 4.0f)}};
      o.waitTime = 0.4f;
      if (i % 2) {
        SoldierRigOptions s;
        static_cast<EnemyRigOptions&>(s) = o;
        BuildSoldierRig(scene, s);
      } else {
        ZombieRigOptions z;
        static_cast<EnemyRigOptions&>(z) = o;
        BuildZombieRig(scene, z);
      }
    }
    world.GetModule<Engine::NavMesh>().Build(scene);
  }
  void TearDown() override {
    InputController::Reset();
    Engine::Log::SetMinimumLevel(logLevel);
  }

  void Wall(Engine::Vector3 centre, Engine::Vector3 size) {
    Engine::Node& n = scene.CreateNode("Wall");
    n.SetPosition(centre);
    n.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& b) { b.size = size; });
  }

  // Walks forward and back, turning the view as it goes.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      const int phase = (frame_++ / 90) % 4;
      InputController::VerticalMovement = phase == 0 ? 1.0f : (phase == 2 ? -1.0f : 0.0f);
      InputController::HorizontalRotation = phase == 1 ? 0.5f : 0.0f;
      world.Step(kFrame);
    }
  }

 private:
  int frame_ = 0;
};

TEST_F(PatrolYard, TenSecondsOfPatrolsAfterWarmUpAllocateNothing) {
  Play(600);  // every route walked at least once, every wait and gait change seen
  TestSupport::AllocationCounter counter;
  Play(600);
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
