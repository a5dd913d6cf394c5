// One headless frame of a match with cars: the player on foot, N player bullets
// in flight (as in player_bench) and, with the argument, three cars driven by a
// scripted hand on the shared input (throttle and reverse in turn, a steady
// half lock, so they circle on the floor): their wheel rays, suspension and tyre
// forces in Bullet at the drive's sub-steps, the drive, suspension tuning and
// engine-pitch code, and the visible tyres placed every frame. Compare cars/0 with
// cars/3 for what three cars cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/input/InputController.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/VehicleRig.h"
#include "game/vehicles/Vehicle.h"

namespace {

constexpr float Dt = 1.0f / 60;
constexpr int Bullets = 100;

// Args: cars driven.
void BM_VehiclesFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Brakka::BuildTestFloor(scene, 400);
  Brakka::PlayerRig rig = Brakka::BuildPlayerRig(scene);

  Engine::Node& bullet = *rig.bulletTemplate;
  bullet.GetComponent<Brakka::PlayerBullet>()->lifeTime = 1e9f;
  for (int i = 0; i < Bullets; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(Bullets);
    scene.Spawn(bullet, {0, 30, 0}, Engine::Quaternion::Euler(0, yaw, 0));
  }

  std::vector<Brakka::VehicleRig> rigs;
  for (int i = 0; i < cars; ++i) {
    Brakka::VehicleRigOptions o;
    o.position = {-40.0f + 40.0f * static_cast<float>(i), Brakka::VehicleRigRideHeight, 40};
    rigs.push_back(Brakka::BuildVehicleRig(scene, o));
  }

  Brakka::InputController::Reset();
  world.RunFrames(30, Dt);  // start-up, weapon drawn, cars settled
  for (auto& car : rigs) car.vehicle->PlayerGetIn();
  Brakka::InputController::VerticalMovement = 1;
  Brakka::InputController::HorizontalMovement = 0.5f;
  int frame = 0;
  for (auto _ : state) {
    // Four seconds forward, four back: the cars circle near where they started.
    if (++frame % 240 == 0) Brakka::InputController::VerticalMovement = -Brakka::InputController::VerticalMovement;
    world.Step(Dt);
  }
  Brakka::InputController::Reset();
  int upright = 0;
  for (const auto& car : rigs) upright += car.node->Up().y > 0.7f;
  state.counters["upright"] = upright;  // should equal the argument
  int flying = 0;
  for (const Engine::Node* root : scene.Roots()) flying += root->name == bullet.name + "(Clone)";
  state.counters["bullets"] = flying;  // should stay 100
}

BENCHMARK(BM_VehiclesFrame)->ArgName("cars")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
