// Cars on the real Bullet wheel model: how they pick up speed, climb, turn,
// skid, stop and tip over, driven through the shared input as the keyboard
// would drive them.
#include "VehicleScene.h"

using namespace VehicleTest;

namespace {

class Driving : public VehicleScene {
 protected:
  /// A settled car with someone at the wheel (no player rig needed for the drive).
  VehicleRig& DrivenCar(Vector3 at = {}, float yaw = 0) {
    VehicleRig& car = AddCar(at, yaw);
    Seconds(1);
    car.vehicle->PlayerGetIn();
    return car;
  }
};

TEST_F(Driving, AtFullThrottleTheCarPicksUpSpeedRollsOnWhenLetGoAndReversesBack) {
  VehicleRig& car = AddCar({});
  Seconds(1);
  // Parked: on its springs at the ride height, held by its brakes.
  EXPECT_NEAR(car.node->Position().y, VehicleRigRideHeight, 0.03f);
  EXPECT_NEAR(Speed(car), 0, 0.05f);
  for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->IsGrounded());

  car.vehicle->PlayerGetIn();
  InputController::VerticalMovement = 1;
  Seconds(4);
  // Two driven rear wheels: 2 × 500 N·m / 0.35 m over 1200 kg = 2.38 m/s², so
  // about 9.5 m/s after 4 s, straight ahead.
  EXPECT_NEAR(ForwardSpeed(car), 9.5f, 0.6f);
  EXPECT_NEAR(car.node->Position().x, 0, 0.2f);
  EXPECT_GT(car.node->Position().z, 17);

  // No foot brake: off the throttle the car coasts.
  InputController::VerticalMovement = 0;
  const float coasting = ForwardSpeed(car);
  Seconds(1);
  EXPECT_GT(ForwardSpeed(car), 0.85f * coasting);

  // Full reverse brakes it, then backs it up.
  InputController::VerticalMovement = -1;
  Seconds(7);
  EXPECT_LT(ForwardSpeed(car), -2);
}

TEST_F(Driving, ItClimbsTheArenasRampOntoThePlatform) {
  AddRamp();
  VehicleRig& car = DrivenCar();
  InputController::VerticalMovement = 1;
  const float t = SecondsUntil([&] { return car.node->Position().z > ramp.PlatformStartZ() + 2; }, 10);
  ASSERT_GT(t, 0) << "never reached the platform";
  // On top: 2 m up, upright, still driving forward.
  EXPECT_NEAR(car.node->Position().y, ramp.Top() + VehicleRigRideHeight, 0.25f);
  EXPECT_GT(car.node->Up().y, 0.9f);
  EXPECT_GT(ForwardSpeed(car), 3);
}

TEST_F(Driving, AHardTurnAtSpeedRunsWideAndTheHandBrakeSpinsItRound) {
  // Full lock points the front wheels 30° round: on grip alone a 4.5 m circle.
  VehicleRig& turning = DrivenCar({});
  InputController::VerticalMovement = 1;
  ASSERT_GT(SecondsUntil([&] { return ForwardSpeed(turning) > 15; }, 10), 0);
  InputController::HorizontalMovement = 1;
  float peakLateral = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    peakLateral = std::max(peakLateral, Speed(turning) * std::fabs(turning.body->AngularVelocity().y));
  }
  // At 15 m/s the front tyres slide: the car turns right but on a circle many
  // times wider, its sideways pull capped near the tyres' grip of 1 g.
  EXPECT_GT(turning.node->EulerAngles().y, 20);
  const float radius = Speed(turning) / std::fabs(turning.body->AngularVelocity().y);
  EXPECT_GT(radius, 15);
  EXPECT_LT(peakLateral, 1.2f * 9.81f);
  turning.vehicle->PlayerGetOut();

  // The same turn with the hand brake: the locked rear wheels let go and the
  // tail swings out, the car sliding at a wide angle to where it points.
  VehicleRig& spinning = DrivenCar({60, 0, 0});
  InputController::HorizontalMovement = 0;
  ASSERT_GT(SecondsUntil([&] { return ForwardSpeed(spinning) > 15; }, 10), 0);
  InputController::HorizontalMovement = 1;
  InputController::IsBrakePressed = true;
  float peakSlip = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    peakSlip = std::max(peakSlip, SlipAngle(spinning));
  }
  EXPECT_GT(peakSlip, 30);
  EXPECT_LT(Speed(spinning), 8);  // scrubbed off by the slide and the brakes
}

TEST_F(Driving, GettingOutBrakesTheCarToAStandstill) {
  VehicleRig& car = DrivenCar();
  InputController::VerticalMovement = 1;
  ASSERT_GT(SecondsUntil([&] { return ForwardSpeed(car) > 10; }, 10), 0);
  const float at = car.node->Position().z;
  car.vehicle->PlayerGetOut();
  Seconds(3);
  EXPECT_NEAR(Speed(car), 0, 0.05f);
  // 10 m/s stopped within a tyre grip of about 1 g: roughly 5 m, certainly under 10.
  EXPECT_LT(car.node->Position().z - at, 10);
  const float stoppedAt = car.node->Position().z;
  Seconds(1);
  EXPECT_NEAR(car.node->Position().z, stoppedAt, 0.01f);
}

TEST_F(Driving, AShoveUnderOneSideRollsTheCarOntoItsSideOrRoof) {
  VehicleRig& car = AddCar({});
  Seconds(1);
  // A sharp upward push under the right sill, as from a blast beneath it:
  // 3000 N·s lifts that side about 2.5 m/s and turns the car about its left wheels.
  const Vector3 sill = car.node->TransformPoint({0.9f, 0, 0});
  car.body->AddForceAtPosition({0, 3000, 0}, sill, ForceMode::Impulse);
  Seconds(4);
  EXPECT_LT(car.node->Up().y, 0.3f);  // no longer on its wheels
  EXPECT_NEAR(Speed(car), 0, 0.2f);   // and it stays where it fell
}

}  // namespace
