// 100 soldiers and 100 zombies patrolling on one navigation mesh around a walled
// yard where the player hides (some look toward it, so their sight lines are
// cast and blocked every frame). The player has its camera, as in a match, so
// the figures far from it are posed as a match poses them. Reports the cost of
// a whole frame (one world step an iteration, nothing else), and of its main
// parts measured on the
// same scene after the timed frames: the enemies' perception (every enemy's view,
// hearing and sight tests, uncached), the crowd's update, the animators (poses of
// every bone) and the physics stage (character controllers, hit-zone bodies), the
// last three from the frame profile. The parts are reported as shares of the frame
// (perception_share, navigation_share, animation_share, physics_share).
// The perception share is an upper bound: in a frame the transition checks cut
// the sight line short when neither view nor hearing holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "ScratchPreferences.h"

using namespace Engine;
using namespace Brakka;

namespace {

BenchSupport::ScratchPreferences scratchPreferences;

constexpr float kFrame = 1.0f / 60.0f;

struct Arena {
  World world;
  Scene& scene = world.ActiveScene();
  std::vector<EnemyBehaviour*> soldiers;
  std::vector<ZombieBehaviour*> zombies;

  PlayerRig player;

  // `soldiers` and `zombies` on a 20-wide grid, alternating while both last.
  Arena(int soldierCount, int zombieCount, bool withCamera) {
    Log::SetMinimumLevel(LogLevel::Warning);
    // A patrolling soldier holds up to five sequences (forward, strafe, and a
    // wait made of three), a zombie three.
    TweenSettings tweens;
    tweens.tweenCapacity = 2000;
    tweens.sequenceCapacity = 1200;
    Tweens::Configure(tweens);
    BuildTestFloor(scene, 120);
    Wall({0, 1.5f, 3}, {6, 3, 0.5f});
    Wall({0, 1.5f, -3}, {6, 3, 0.5f});
    Wall({3, 1.5f, 0}, {0.5f, 3, 6});
    Wall({-3, 1.5f, 0}, {0.5f, 3, 6});
    for (int i = 0; i < 16; ++i)
      Wall({-45.0f + 6.0f * static_cast<float>(i % 16), 1, (i % 2 ? 20.0f : -20.0f)}, {2, 2, 2});

    PlayerRigOptions p;
    p.withCamera = withCamera;
    player = BuildPlayerRig(scene, p);

    const int count = soldierCount + zombieCount;
    for (int i = 0; i < count; ++i) {
      const float x = -50.0f + 100.0f * static_cast<float>(i % 20) / 19.0f;
      float z = -50.0f + 100.0f * static_cast<float>(i / 20) / 9.0f;
      if (x * x + z * z < 100) z += z < 0 ? -6.0f : 6.0f;  // not inside the player's yard
      EnemyRigOptions o;
      o.position = {x, 0, z};
      o.yaw = static_cast<float>(i * 37 % 360);
      o.waypoints = {{x, 0, z}, {x + 4, 0, z + (i % 2 ? 4.0f : -4.0f)}};
      o.waitTime = 0.5f;
      const int soldiersLeft = soldierCount - static_cast<int>(soldiers.size());
      const int zombiesLeft = zombieCount - static_cast<int>(zombies.size());
      if (zombiesLeft == 0 || (soldiersLeft > 0 && i % 2)) {
        SoldierRigOptions s;
        static_cast<EnemyRigOptions&>(s) = o;
        soldiers.push_back(BuildSoldierRig(scene, s).soldier);
      } else {
        ZombieRigOptions z;
        static_cast<EnemyRigOptions&>(z) = o;
        zombies.push_back(BuildZombieRig(scene, z).zombie);
      }
    }
    NavMeshSettings settings;
    settings.maxAgents = 256;
    world.GetModule<NavMesh>().SetSettings(settings);
    world.GetModule<NavMesh>().Build(scene);
    world.RunFrames(30, kFrame);
  }

  void Wall(Vector3 centre, Vector3 size) {
    Node& n = scene.CreateNode("Wall");
    n.SetPosition(centre);
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
  }

  int Perceive() {
    int noticed = 0;
    for (EnemyBehaviour* e : soldiers) {
      e->cachedFOVFrame = e->cachedRaycastFrame = -1;
      noticed += e->IsPlayerInFieldOfView() + e->IsPlayerNoiseDetected() + e->IsPlayerNoticedByRaycast();
    }
    for (ZombieBehaviour* z : zombies) {
      z->cachedFOVFrame = z->cachedRaycastFrame = -1;
      noticed += z->IsPlayerInFieldOfView() + z->IsPlayerNoiseDetected() + z->IsPlayerNoticedByRaycast();
    }
    return noticed;
  }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void EnemiesFrame(benchmark::State& state) {
  Arena arena(100, 100, true);
  // Each iteration is exactly one frame: nothing else moves the world in between.
  for (auto _ : state) arena.world.Step(kFrame);

  // The shares come from frames after the timed ones, so that neither the clock
  // reads of the profile nor the uncached perception reach the timed figure.
  const Module* nav = arena.world.FindModule<NavMesh>();
  const Module* animation = arena.world.FindModule<AnimationSystem>();
  arena.world.SetProfiling(true);
  double frame = 0, perception = 0, navigation = 0, animating = 0, physicsStep = 0;
  for (int i = 0; i < 120; ++i) {
    arena.world.Step(kFrame);
    const FrameProfile& p = arena.world.LastFrameProfile();
    frame += p.total;
    navigation += p.ModuleTime(nav);
    animating += p.ModuleTime(animation);
    physicsStep += p.physics;
    const auto t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(arena.Perceive());
    perception += Seconds(t);
  }
  arena.world.SetProfiling(false);
  state.counters["enemies"] = static_cast<double>(arena.soldiers.size() + arena.zombies.size());
  state.counters["perception_share"] = perception / frame;
  state.counters["navigation_share"] = navigation / frame;
  state.counters["animation_share"] = animating / frame;
  state.counters["physics_share"] = physicsStep / frame;
}
BENCHMARK(EnemiesFrame)->Unit(benchmark::kMillisecond);

// A fight's worth of a match in one frame: the player with its camera in the yard,
// 50 soldiers and 30 zombies patrolling round it, and 100 of the player's bullets in
// flight high over the floor (they never hit, so the count stays 100).
void PlayerCrowdBulletsFrame(benchmark::State& state) {
  Arena arena(50, 30, true);
  Node& bullet = *arena.player.bulletTemplate;
  bullet.GetComponent<PlayerBullet>()->lifeTime = 1e9f;
  for (int i = 0; i < 100; ++i)
    arena.scene.Spawn(bullet, {0, 30, 0}, Quaternion::Euler(0, 3.6f * static_cast<float>(i), 0));
  arena.world.RunFrames(5, kFrame);
  for (auto _ : state) arena.world.Step(kFrame);
  int flying = 0;
  for (const Node* root : arena.scene.Roots()) flying += root->name == bullet.name + "(Clone)";
  state.counters["enemies"] = static_cast<double>(arena.soldiers.size() + arena.zombies.size());
  state.counters["bullets"] = flying;
}
BENCHMARK(PlayerCrowdBulletsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
