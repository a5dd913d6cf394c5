#pragma once
// Small scenes for the car tests: a floor, the arena's ramp and platform, cars
// built by the vehicle rig, and when asked the player (real rig, camera
// included) and soldiers and zombies (real enemy rigs on a navigation mesh).
// Real Bullet throughout, stepped headless at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <deque>
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/VehicleRig.h"
#include "game/vehicles/EasySuspension.h"
#include "game/vehicles/PlayerVehicleAbility.h"
#include "game/vehicles/Vehicle.h"
#include "game/vehicles/VehicleHP.h"
#include "game/vehicles/WheelDrive.h"

namespace VehicleTest {

using namespace Engine;
using namespace Brakka;
using Vessik::Core::Events;

constexpr float kFrame = 1.0f / 60.0f;

/// The arena's ramp: 19° up over 6 m onto a platform 2 m high, 4 m wide.
/// Here it starts at z = `startZ` and climbs toward +Z.
struct RampLayout {
  float startZ = 12;
  float Top() const { return 2; }
  float PlatformStartZ() const { return startZ + 5.67f; }
};

/// One world with a floor; a table case builds one of these per row.
struct VehicleWorld {
  VehicleWorld() {
    InputController::Reset();
    GameManager::IsGamePaused = false;
    GameManager::IsGameFinished = false;
    BuildTestFloor(scene, 300);
  }
  ~VehicleWorld() { InputController::Reset(); }
  VehicleWorld(const VehicleWorld&) = delete;
  VehicleWorld& operator=(const VehicleWorld&) = delete;

  /// A car standing at `ground` (its wheels' contact height), facing `yaw`.
  VehicleRig& AddCar(Vector3 ground, float yaw = 0, std::function<void(WheelDrive&)> drive = {}) {
    VehicleRigOptions o;
    o.position = ground + Vector3(0, VehicleRigRideHeight, 0);
    o.yaw = yaw;
    o.configureDrive = std::move(drive);
    cars.push_back(BuildVehicleRig(scene, o));
    return cars.back();
  }

  void AddRamp(const RampLayout& r = {}) {
    ramp = r;
    Node& platform = scene.CreateNode("Platform");
    platform.SetPosition({0, 1, r.PlatformStartZ() + 4});
    platform.SetLocalScale({8, 2, 8});
    platform.AddComponent<BoxCollider>();
    Node& slope = scene.CreateNode("Ramp");
    slope.SetPosition({0, 0.95f, r.startZ + 2.84f});
    slope.SetEulerAngles({-19, 0, 0});
    slope.SetLocalScale({4, 0.3f, 6});
    slope.AddComponent<BoxCollider>();
  }

  /// The player (with its camera) standing at `position` facing `yaw`.
  PlayerBehaviour& AddPlayer(Vector3 position, float yaw = 0) {
    PlayerRigOptions o;
    o.position = position;
    o.yaw = yaw;
    playerRig = BuildPlayerRig(scene, o);
    return *playerRig.player;
  }

  SoldierRig AddSoldier(Vector3 position, float yaw = 0) {
    SoldierRigOptions o;
    o.position = position;
    o.yaw = yaw;
    return BuildSoldierRig(scene, o);
  }
  ZombieRig AddZombie(Vector3 position, float yaw = 0) {
    ZombieRigOptions o;
    o.position = position;
    o.yaw = yaw;
    return BuildZombieRig(scene, o);
  }

  /// Builds the navigation mesh (after the static geometry) and lets everything settle.
  void Start(float settle = 1.0f) {
    ASSERT_TRUE(world.GetModule<NavMesh>().Build(scene));
    Seconds(settle);
  }
  void Frames(int n) { world.RunFrames(n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  template <class Done>
  float SecondsUntil(Done&& done, float limit) {
    for (int i = 1; i <= static_cast<int>(limit / kFrame); ++i) {
      Frames(1);
      if (done()) return static_cast<float>(i) * kFrame;
    }
    return -1;
  }

  static float Speed(const VehicleRig& car) { return car.body->Velocity().Magnitude(); }
  static float ForwardSpeed(const VehicleRig& car) { return Vector3::Dot(car.body->Velocity(), car.node->Forward()); }
  /// Degrees between where the car points and where it goes (flat): 0 rolling true, large when sliding.
  static float SlipAngle(const VehicleRig& car) {
    Vector3 v = car.body->Velocity();
    v.y = 0;
    Vector3 f = car.node->Forward();
    f.y = 0;
    if (v.Magnitude() < 0.5f) return 0;
    const float c = Vector3::Dot(v.Normalized(), f.Normalized());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.2957795f;
  }

  World world;
  Scene& scene = world.ActiveScene();
  std::deque<VehicleRig> cars;
  PlayerRig playerRig;
  RampLayout ramp;
};

class VehicleScene : public ::testing::Test, public VehicleWorld {};

}  // namespace VehicleTest
