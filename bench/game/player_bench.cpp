// One headless frame of a match's hot core: the player walking on a floor (ground
// probe, movement, crosshair ray, animator), the third-person camera following it
// (wall sweep, tweens), and N player bullets in flight (a line test and a move
// each). The bullets fly high over the floor and never hit, so the count stays N.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/input/InputController.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/scenes/PlayerRig.h"
#include "ScratchPreferences.h"

namespace {

BenchSupport::ScratchPreferences scratchPreferences;

constexpr float Dt = 1.0f / 60;

// Args: bullets in flight.
void BM_PlayerFrame(benchmark::State& state) {
  const int bullets = static_cast<int>(state.range(0));
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Brakka::BuildTestFloor(scene, 400);
  Brakka::PlayerRig rig = Brakka::BuildPlayerRig(scene);

  // Copies of the rig's own bullet, fanned out level at 30 m: no hit, no expiry.
  Engine::Node& bullet = *rig.bulletTemplate;
  bullet.GetComponent<Brakka::PlayerBullet>()->lifeTime = 1e9f;
  for (int i = 0; i < bullets; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(bullets);
    scene.Spawn(bullet, {0, 30, 0}, Engine::Quaternion::Euler(0, yaw, 0));
  }

  Brakka::InputController::Reset();
  Brakka::InputController::VerticalMovement = 1;
  world.RunFrames(30, Dt);  // start-up, weapon drawn, everything joined
  int frame = 0;
  for (auto _ : state) {
    // Walk back and forth so the player stays on the floor however long this runs.
    if (++frame % 240 == 0) Brakka::InputController::VerticalMovement = -Brakka::InputController::VerticalMovement;
    world.Step(Dt);
  }
  Brakka::InputController::Reset();
  int flying = 0;
  for (const Engine::Node* root : scene.Roots()) flying += root->name == bullet.name + "(Clone)";
  state.counters["bullets"] = flying;  // still in flight at the end: should equal the argument
}

BENCHMARK(BM_PlayerFrame)->ArgName("bullets")->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
