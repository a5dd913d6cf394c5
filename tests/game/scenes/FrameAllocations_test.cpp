// Steady frames allocate nothing: once a scene has warmed up (pools filled, every
// enemy through its states once), the frames after it take no memory from the
// heap. Counted with the counting operator new of this test executable.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/Damage.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"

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
  if (counter.Count()) counter.PrintFirstAllocation();
}

// A firefight that never ends: the player holds the trigger of a rifle with a
// bottomless magazine, sweeping slowly across two soldiers 14 m and 16 m ahead (one
// standing, one strafing) while a zombie comes at it; the soldiers fire back. Nobody
// dies: after each frame the test heals everyone, as if a medic stood by. So every
// frame has bullets in flight both ways, hits on hit zones and on the player, muzzle
// flashes, blood, the strafing soldier's sequences and the cool-down delays of both
// guns.
struct Firefight : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  PlayerBehaviour* player = nullptr;
  std::vector<EnemyCore*> enemies;

  Engine::LogLevel logLevel = Engine::Log::MinimumLevel();

  void SetUp() override {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    InputController::Reset();
    BuildTestFloor(scene, 80);
    PlayerRigOptions p;
    p.withCamera = false;
    p.weapons = {{"Rifle", 1'000'000, 1'000'000, 0, 0.14f}};
    player = BuildPlayerRig(scene, p).player;
    Soldier({0, 0, 14}, AttackMotion::None);
    Soldier({-4, 0, 16}, AttackMotion::Strafe);
    ZombieRigOptions z;
    z.position = {4, 0, 8};
    z.yaw = 200;
    enemies.push_back(BuildZombieRig(scene, z).zombie);
    world.GetModule<Engine::NavMesh>().Build(scene);
  }
  void TearDown() override {
    InputController::Reset();
    Engine::Log::SetMinimumLevel(logLevel);
  }

  void Soldier(Engine::Vector3 at, AttackMotion motion) {
    SoldierRigOptions s;
    s.position = at;
    s.yaw = 180;
    s.configure = [motion](EnemyBehaviour& e) {
      e.AI_Behaviour.AttackMotion = motion;
      e.InnerAttackRadius = 25;
      e.OuterAttackRadius = 30;
      e.MaxPlayerDetectionRadius = 40;
    };
    enemies.push_back(BuildSoldierRig(scene, s).soldier);
  }

  // Fires every frame, turning the view a few degrees left and right.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      const int phase = (frame_++ / 40) % 4;
      InputController::HorizontalRotation = phase == 0 ? 0.15f : (phase == 2 ? -0.15f : 0.0f);
      Vessik::Core::Events::FireRequested.Call();
      world.Step(kFrame);
      player->hp = PlayerBehaviour::MaxHP;
      for (EnemyCore* e : enemies) e->hp = 100;
    }
  }

 private:
  int frame_ = 0;
};

TEST_F(Firefight, TenSecondsOfShootingBothWaysAfterWarmUpAllocateNothing) {
  Play(600);  // every gun fired, every bullet pool and routine frame in use at least once
  const long long hitsBefore = PlayerBullet::HitsOnEnemies;
  const auto lost = [this](DamageKind kind) { return player->HpLostTo[static_cast<size_t>(kind)]; };
  const float shotBefore = lost(DamageKind::Bullet);
  const float struckBefore = lost(DamageKind::Strike);
  TestSupport::AllocationCounter counter;
  Play(600);
  const std::size_t allocations = counter.Count();
  if (allocations) counter.PrintFirstAllocation();
  EXPECT_EQ(allocations, 0u);
  // It was a firefight: the player hit enemies, was shot back and struck by the zombie.
  EXPECT_GT(PlayerBullet::HitsOnEnemies - hitsBefore, 10);
  EXPECT_GT(lost(DamageKind::Bullet) - shotBefore, 10.0f);
  EXPECT_GT(lost(DamageKind::Strike) - struckBefore, 0.0f);
  for (const EnemyCore* e : enemies) EXPECT_TRUE(e->IsAlive());
  EXPECT_TRUE(player->IsAlive);
}

}  // namespace
