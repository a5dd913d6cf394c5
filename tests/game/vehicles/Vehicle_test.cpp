// The car's own components: the drive's wheel commands, the engine sound, the
// explosion, the suspension tuning, and running people over.
#include "VehicleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

using namespace VehicleTest;

namespace {

class CarParts : public VehicleScene {};

// --- the drive --------------------------------------------------------------------------------

TEST_F(CarParts, TheDriveSendsThrottleSteeringAndHandBrakeToTheRightWheels) {
  const struct {
    const char* name;
    DriveType type;
    float vertical, horizontal;
    bool brake;
    float frontTorque, rearTorque, frontSteer, rearBrake;
  } cases[] = {
      {"rear drive, full throttle", DriveType::RearWheelDrive, 1, 0, false, 0, 500, 0, 0},
      {"rear drive, full reverse", DriveType::RearWheelDrive, -1, 0, false, 0, -500, 0, 0},
      {"front drive, half throttle", DriveType::FrontWheelDrive, 0.5f, 0, false, 250, 0, 0, 0},
      {"all-wheel drive", DriveType::AllWheelDrive, 1, 0, false, 500, 500, 0, 0},
      {"full right lock", DriveType::RearWheelDrive, 0, 1, false, 0, 0, 30, 0},
      {"half left", DriveType::RearWheelDrive, 0, -0.5f, false, 0, 0, -15, 0},
      {"hand brake: rear wheels only", DriveType::RearWheelDrive, 0, 0, true, 0, 0, 0, 30000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleRig& car = AddCar({static_cast<float>(cars.size()) * 10, 0, 0}, 0,
                             [&](WheelDrive& d) { d.driveType = c.type; });
    Frames(2);
    car.vehicle->PlayerGetIn();
    InputController::VerticalMovement = c.vertical;
    InputController::HorizontalMovement = c.horizontal;
    InputController::IsBrakePressed = c.brake;
    Frames(1);
    for (int i : {0, 1}) {
      EXPECT_FLOAT_EQ(car.wheels[i]->motorTorque, c.frontTorque);
      EXPECT_FLOAT_EQ(car.wheels[i]->steerAngle, c.frontSteer);
      EXPECT_FLOAT_EQ(car.wheels[i]->brakeTorque, 0);  // released on getting in; no foot brake
    }
    for (int i : {2, 3}) {
      EXPECT_FLOAT_EQ(car.wheels[i]->motorTorque, c.rearTorque);
      EXPECT_FLOAT_EQ(car.wheels[i]->steerAngle, 0);
      EXPECT_FLOAT_EQ(car.wheels[i]->brakeTorque, c.rearBrake);
    }
    car.vehicle->PlayerGetOut();
    InputController::Reset();
  }
}

TEST_F(CarParts, AWheelLevelWithTheCarsCentreIsDrivenOnlyByFrontOrAllWheelDrive) {
  const struct {
    DriveType type;
    float torque;
  } cases[] = {{DriveType::RearWheelDrive, 0}, {DriveType::FrontWheelDrive, 500}, {DriveType::AllWheelDrive, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    VehicleRig& car = AddCar({static_cast<float>(cars.size()) * 10, 0, 0}, 0,
                             [&](WheelDrive& d) { d.driveType = c.type; });
    Node& middle = scene.CreateNode("Wheel M", car.node);
    middle.SetLocalPosition({0, 0, 0});
    auto& wheel = middle.AddComponent<WheelCollider>([](WheelCollider& w) { w.radius = 0.35f; });
    Frames(2);
    car.vehicle->PlayerGetIn();
    InputController::VerticalMovement = 1;
    InputController::HorizontalMovement = 1;
    InputController::IsBrakePressed = true;
    Frames(1);
    EXPECT_FLOAT_EQ(wheel.motorTorque, c.torque);
    EXPECT_FLOAT_EQ(wheel.steerAngle, 0);  // neither front nor rear: never steered
    EXPECT_FLOAT_EQ(wheel.brakeTorque, 0);  // nor hand-braked
    car.vehicle->PlayerGetOut();
    InputController::Reset();
  }
}

TEST_F(CarParts, NobodyDrivingLeavesTheWheelsAsTheyWereLastSet) {
  VehicleRig& car = AddCar({});
  Frames(2);
  for (WheelCollider* w : car.wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 30000);  // parked
  InputController::VerticalMovement = 1;
  InputController::HorizontalMovement = 1;
  Frames(5);
  for (WheelCollider* w : car.wheels) {
    EXPECT_FLOAT_EQ(w->motorTorque, 0);
    EXPECT_FLOAT_EQ(w->steerAngle, 0);
  }
  car.vehicle->PlayerGetIn();
  Frames(1);
  car.vehicle->PlayerGetOut();
  Frames(5);
  // Out of the car: every brake on, the last throttle and lock kept.
  for (WheelCollider* w : car.wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 30000);
  EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque, 500);
  EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 30);
}

TEST_F(CarParts, TheVisibleTyresSitOnTheSimulatedWheelsAsTheCarSettlesSleepsAndIsShoved) {
  VehicleRig& car = AddCar({});
  auto expectTyresOnWheels = [&](const char* when) {
    SCOPED_TRACE(when);
    for (WheelCollider* w : car.wheels) {
      ASSERT_FALSE(w->GetNode().Children().empty());
      const Node& tyre = *w->GetNode().Children().front();
      EXPECT_EQ(tyre.name, "WheelShape(Clone)");
      Vector3 p;
      Quaternion q;
      w->GetWorldPose(p, q);
      EXPECT_LT(Vector3::Distance(tyre.Position(), p), 1e-3f);
      EXPECT_NEAR(tyre.Position().y, 0.35f, 0.03f);  // its radius above the ground
    }
  };
  Seconds(1);
  expectTyresOnWheels("settled");
  Seconds(4);
  ASSERT_TRUE(car.body->IsSleeping());
  expectTyresOnWheels("asleep");
  car.body->AddForce({0, 0, 3000}, ForceMode::Impulse);
  Seconds(0.2f);
  expectTyresOnWheels("shoved");
}

// --- the engine sound -------------------------------------------------------------------------

TEST_F(CarParts, TheEnginesPitchRisesWithSpeedUpToDouble) {
  const struct {
    float speed, pitch;
  } cases[] = {{0, 1}, {10, 1.5f}, {20, 2}, {35, 2}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Vehicle::EnginePitch(c.speed), c.pitch) << c.speed << " m/s";

  VehicleRig& car = AddCar({});
  Seconds(1);
  EXPECT_FALSE(car.engineSound->IsPlaying());
  car.vehicle->PlayerGetIn();
  EXPECT_TRUE(car.engineSound->IsPlaying());
  InputController::VerticalMovement = 1;
  Seconds(4);
  EXPECT_NEAR(car.engineSound->pitch, 1 + 0.05f * Speed(car), 0.02f);
  EXPECT_GT(car.engineSound->pitch, 1.4f);
  car.vehicle->PlayerGetOut();
  EXPECT_FALSE(car.engineSound->IsPlaying());
}

TEST_F(CarParts, PauseSilencesTheEngineResumePlaysItOnlyWhileDrivenAndTheMatchEndSilencesIt) {
  VehicleRig& driven = AddCar({});
  VehicleRig& parked = AddCar({10, 0, 0});
  Frames(2);
  driven.vehicle->PlayerGetIn();
  Events::GamePaused.Call();
  EXPECT_FALSE(driven.engineSound->IsPlaying());
  Events::GameResumed.Call();
  EXPECT_TRUE(driven.engineSound->IsPlaying());
  EXPECT_FALSE(parked.engineSound->IsPlaying());
  Events::GameFinished.Call();
  EXPECT_FALSE(driven.engineSound->IsPlaying());
}

// --- the explosion ----------------------------------------------------------------------------

TEST_F(CarParts, AGrenadeBlastExplodesTheCarOnceAndLeavesABurntBrakedWreck) {
  VehicleRig& car = AddCar({});
  Frames(2);
  car.vehicle->PlayerGetIn();
  const Color paint = car.bodyMesh->GetComponent<MeshRenderer>()->color;

  // Bullets and bumps do nothing to a car.
  car.hp->TakeDamage({50, DamageKind::Bullet, {}, car.node->Position(), {}});
  car.hp->TakeDamage({12, DamageKind::Vehicle, {}, car.node->Position(), {}});
  EXPECT_FALSE(car.hp->WasExplode);

  car.hp->TakeDamage({0, DamageKind::GrenadeBlast, {}, car.node->Position(), {}});
  EXPECT_TRUE(car.hp->WasExplode);
  EXPECT_TRUE(car.explosion->IsPlaying());
  for (WheelCollider* w : car.wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 30000);
  const Color burnt = car.bodyMesh->GetComponent<MeshRenderer>()->color;
  EXPECT_LT(burnt.r, 0.3f * paint.r);
  EXPECT_TRUE(car.node->ActiveInHierarchy());  // the wreck stays

  car.hp->Explode();  // a second blast
  EXPECT_FLOAT_EQ(car.bodyMesh->GetComponent<MeshRenderer>()->color.r, burnt.r);
}

// --- suspension -------------------------------------------------------------------------------

TEST_F(CarParts, TheSuspensionIsTunedFromFrequencyAndDampingAndRestsAtItsTarget) {
  VehicleRig& car = AddCar({});
  Seconds(2);
  for (WheelCollider* w : car.wheels) {
    const float m = w->SprungMass();
    ASSERT_GT(m, 0);
    EXPECT_NEAR(w->suspensionSpring.spring, m * 100, 1);                                   // 10² rad²/s²
    EXPECT_NEAR(w->suspensionSpring.damper, 2 * 0.8f * std::sqrt(m * 100 * m), 1);         // ζ = 0.8
    EXPECT_NEAR(w->suspensionDistance, m * 9.81f / (0.5f * w->suspensionSpring.spring), 1e-4f);
    // The wheel hangs below its node by half its travel: the target position.
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(w->GetNode().Position().y - p.y, 0.5f * w->suspensionDistance, 0.01f);
  }
  // The front carries more: the centre of mass sits 0.1 m ahead of the middle.
  EXPECT_GT(car.wheels[0]->SprungMass(), car.wheels[2]->SprungMass());
}

// --- running over -----------------------------------------------------------------------------

TEST(RunningOver, ACarRunsOverWhoeverItHitsFastEnoughDrivenOrNot) {
  const struct {
    const char* name;
    bool driven, zombie;
    float speed;  // m/s at the moment of the hit
    bool dies;
  } cases[] = {
      {"driven into a soldier", true, false, 7, true},
      {"driven into a zombie", true, true, 7, true},
      {"an empty car coasting into a soldier", false, false, 7, true},
      {"an empty car rolling at walking pace", false, false, 1.5f, false},
      {"driven, creeping at walking pace", true, false, 1.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    VehicleRig& car = w.AddCar({});
    EnemyBehaviour* soldier = c.zombie ? nullptr : w.AddSoldier({0, 0, 8}, 180).soldier;
    ZombieBehaviour* zombie = c.zombie ? w.AddZombie({0, 0, 8}, 180).zombie : nullptr;
    w.Start();

    // Sent toward the enemy at the case's speed, brakes off; the driver holds it there.
    car.drive->DeactivateBrake();
    if (c.driven) car.vehicle->PlayerGetIn();
    float reached = 0;  // how far the front bumper got (the enemy's capsule starts at 7.65 m)
    for (int i = 0; i < 400 && car.node->Position().z < 6; ++i) {
      Vector3 v = car.body->Velocity();
      v.z = c.speed;
      car.body->SetVelocity(v);
      w.Frames(1);
      reached = std::max(reached, car.node->Position().z + 2);
    }
    w.Seconds(0.5f);
    EXPECT_GT(reached, 7.6f);  // it did touch
    const bool alive = soldier ? soldier->IsAlive() : zombie->IsAlive();
    EXPECT_EQ(!alive, c.dies);
  }
}


TEST(RunningOver, ASoldierWhoWalksIntoAParkedCarLivesHoweverHardItShovesTheCar) {
  VehicleWorld w;
  VehicleRig& car = w.AddCar({}, 90);  // broadside across the soldier's beat
  SoldierRigOptions o;
  o.position = {0, 0, 6};
  o.waypoints = {{0, 0, 6}, {0, 0, -6}};
  EnemyBehaviour* soldier = BuildSoldierRig(w.scene, o).soldier;
  w.Start();
  float farthest = 6;
  for (int i = 0; i < 8 * 60; ++i) {
    w.Frames(1);
    farthest = std::min(farthest, soldier->GetNode().Position().z);
  }
  // The soldier's capsule walks into the braked car (today it knocks the car
  // aside, faster than a car runs people over); the car was standing still
  // when they met, so nobody was run over.
  EXPECT_LT(farthest, -1);  // its beat took it through where the car stood
  EXPECT_TRUE(soldier->IsAlive());
  EXPECT_FALSE(car.vehicle->IsPlayerIn);
}

}  // namespace
