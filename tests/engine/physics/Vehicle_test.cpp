/*
 * Drives a 1000 kg box car on four wheel colliders and checks its suspension, engine, brakes,
 * steering and sleep. The fixture builds floor, body and wheels before each test; a test then
 * writes torque, angle or spring values into the wheels, steps the world and reads the result from
 * the body, the car's node or the wheels' poses. Input values stay on a wheel until overwritten,
 * so a test that changes phase has to reset them itself.
 */
#include <functional>
#include <string>

#include "PhysicsTestScene.h"
#include "engine/physics/WheelCollider.h"

using namespace PhysicsTest;

namespace {

class PhysicsVehicle : public Fixture {
 protected:
  Node* car = nullptr;
  // Tests rely on this order: indices 0 and 1 steer, 2 and 3 drive.
  std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right

  void SetUp() override {
    Floor();
    car = &MakeNode("Car", {0, 0.8f, 0});
    car->layer = Layers::Vehicle;
    car->AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {1.8f, 0.5f, 4}; });
    car->AddComponent<Rigidbody>([](Rigidbody& r) { r.mass = 1000; });
    for (Vector3 at :
         {Vector3{-0.9f, 0, 1.4f}, Vector3{0.9f, 0, 1.4f}, Vector3{-0.9f, 0, -1.4f}, Vector3{0.9f, 0, -1.4f}}) {
      // The offsets are in the car's space; TransformPoint turns them into the world position that
      // MakeNode takes.
      Node& w = MakeNode("Wheel", car->TransformPoint(at), car);
      wheels.push_back(&w.AddComponent<WheelCollider>([](WheelCollider& wc) {
        wc.radius = 0.4f;
        wc.suspensionDistance = 0.3f;
      }));
    }
  }
  Rigidbody& Body() { return *car->GetComponent<Rigidbody>(); }
  void Rear(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
};

}  // namespace

TEST_F(PhysicsVehicle, SettlesOnItsWheelsWithTyresOnTheGround) {
  Steps(100);
  EXPECT_NEAR(Body().Velocity().Magnitude(), 0, 0.05f);
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->IsGrounded());
    Vector3 p;
    Quaternion q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y - w->radius, 0, 0.02f);     // the tyre touches the floor
    EXPECT_LT(p.y, w->GetNode().Position().y);  // below the top of its travel
    // 1000 kg shared evenly by four wheels.
    EXPECT_NEAR(w->SprungMass(), 250, 1);
  }
  // The spring holds the load at its target position: half-way down the 0.3 m travel.
  Vector3 p;
  Quaternion q;
  wheels[0]->GetWorldPose(p, q);
  EXPECT_NEAR(wheels[0]->GetNode().Position().y - p.y, 0.5f * 0.3f, 0.02f);
}

TEST_F(PhysicsVehicle, TheCarRestsAtItsTargetPositionWhateverTheSpring) {
  const struct {
    float target, spring;
  } cases[] = {{0.2f, 35000}, {0.5f, 35000}, {0.8f, 35000}, {0.5f, 20000}, {0.5f, 80000}};
  // The cases run on one car, each starting from the rest position of the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target) + ", spring " + std::to_string(c.spring));
    for (WheelCollider* w : wheels) {
      w->suspensionSpring.targetPosition = c.target;
      w->suspensionSpring.spring = c.spring;
      // The damper grows with the spring, so that soft and stiff settings both come to rest within
      // the 3 s.
      w->suspensionSpring.damper = 0.15f * c.spring;
    }
    Steps(150);
    EXPECT_NEAR(Body().Velocity().Magnitude(), 0, 0.05f);
    for (WheelCollider* w : wheels) {
      Vector3 p;
      Quaternion q;
      w->GetWorldPose(p, q);
      // A target of 0.2 leaves the wheel 0.24 m below its node and 0.8 leaves it 0.06 m below;
      // changing only the spring must not move it.
      EXPECT_NEAR(w->GetNode().Position().y - p.y, (1 - c.target) * 0.3f, 0.015f);  // 0 hangs, 1 is compressed
      EXPECT_NEAR(p.y - w->radius, 0, 0.02f);                                       // on the floor
    }
  }
}

TEST_F(PhysicsVehicle, RearTorqueAcceleratesAndBrakesStopIt) {
  Steps(50);
  Rear(500);
  Steps(100);  // 2 s at 2 × 500 / 0.4 N over 1000 kg = 2.5 m/s²
  const Vector3 v = Body().Velocity();
  EXPECT_NEAR(v.z, 5, 0.5f);
  EXPECT_NEAR(v.x, 0, 0.1f);
  // At 2.5 m/s² the car covers about 5 m in the two seconds.
  EXPECT_GT(car->Position().z, 4);
  Rear(0);
  for (WheelCollider* w : wheels) w->brakeTorque = 3000;
  Steps(100);
  EXPECT_NEAR(Body().Velocity().Magnitude(), 0, 0.05f);
  const float stoppedAt = car->Position().z;
  Steps(50);
  EXPECT_NEAR(car->Position().z, stoppedAt, 0.01f);  // held by the brakes
}

TEST_F(PhysicsVehicle, PositiveSteeringTurnsRight) {
  Steps(50);
  Rear(500);
  wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
  Steps(100);
  EXPECT_GT(car->Position().x, 1);
  EXPECT_GT(car->Forward().x, 0.2f);
  Vector3 p;
  Quaternion q;
  wheels[0]->GetWorldPose(p, q);
  // The wheel's pose includes its steering angle on top of the car's heading, so its forward
  // vector must lean further toward x.
  EXPECT_GT((q * Vector3::Forward()).x, car->Forward().x);  // the front wheel points further right
}

TEST_F(PhysicsVehicle, SprungMassFollowsTheCentreOfMass) {
  // 0.7 m ahead of the middle, which puts 375 kg on each front wheel and 125 kg on each rear one.
  Body().SetCenterOfMass({0, 0, 0.7f});
  Steps(1);
  // Lever rule between the axles 2.8 m apart: the front carries (0.7 + 1.4) / 2.8.
  EXPECT_NEAR(wheels[0]->SprungMass(), 1000 * 0.75f / 2, 1);
  EXPECT_NEAR(wheels[3]->SprungMass(), 1000 * 0.25f / 2, 1);
  EXPECT_NEAR(Body().CenterOfMass().z, 0.7f, 1e-4f);
}

TEST_F(PhysicsVehicle, AKinematicCarStaysPutAndARemovedWheelLeavesTheCar) {
  Body().isKinematic = true;
  Steps(20);
  // Held at the height where it was built: the suspension must not move a kinematic body.
  EXPECT_FLOAT_EQ(car->Position().y, 0.8f);
  Body().isKinematic = false;
  Steps(50);
  EXPECT_TRUE(wheels[0]->IsGrounded());
  // The component goes with its node, so wheels[0] is not read after this.
  wheels[0]->GetNode().RemoveNow();
  Steps(50);  // three wheels left: it tips toward the missing one, but keeps going
  EXPECT_TRUE(std::isfinite(car->Position().y));
  EXPECT_TRUE(wheels[1]->IsGrounded());
}

TEST_F(PhysicsVehicle, ABrakeHoldsAgainstASmallerMotorTorqueAndALargerOneCreepsOff) {
  Steps(50);
  for (WheelCollider* w : wheels) w->brakeTorque = 3000;
  Rear(500);  // the driver floors it with the brakes still on
  Steps(100);
  // 500 N·m of drive stays below the 3000 N·m brake on each rear wheel, so the car must not creep.
  EXPECT_NEAR(car->Position().z, 0, 0.02f);
  // The front brakes are let off entirely, so only the rear wheels decide how the car moves.
  wheels[0]->brakeTorque = wheels[1]->brakeTorque = 0;
  wheels[2]->brakeTorque = wheels[3]->brakeTorque = 400;
  Steps(100);  // 100 N·m left on each rear wheel: 2 × 100 / 0.4 N over 1000 kg for 2 s
  EXPECT_NEAR(Body().Velocity().z, 1.0f, 0.15f);
}

TEST_F(PhysicsVehicle, AParkedCarSleepsUntilItIsDrivenSteeredPushedOrItsSuspensionChanges) {
  auto brakes = [&](float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  };
  // Each wake must rouse the sleeping car, and undo brings back the braked state that lets it
  // sleep before the next case. The engine case lets the brakes off first, as 1000 N·m would outdo
  // its 500. The doubled spring is left in place, because stiffness does not change the rest
  // height.
  const struct {
    const char* what;
    std::function<void()> wake, undo;
  } cases[] = {
      {"engine", [&] { brakes(0), Rear(500); }, [&] { Rear(0), brakes(1000); }},
      {"steering", [&] { wheels[0]->steerAngle = wheels[1]->steerAngle = 15; },
       [&] { wheels[0]->steerAngle = wheels[1]->steerAngle = 0; }},
      {"a push", [&] { Body().AddForce({0, 0, 2000}, ForceMode::Impulse); }, [] {}},
      {"a stiffer spring", [&] { for (WheelCollider* w : wheels) w->suspensionSpring.spring *= 2; }, [] {}},
      {"the brakes let off", [&] { brakes(0); }, [&] { brakes(1000); }},
  };
  brakes(1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Steps(300);  // settled, then still for longer than the two seconds a body takes to fall asleep
    ASSERT_TRUE(Body().IsSleeping());
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->IsGrounded()) << "asleep on its wheels";
    const Vector3 parked = car->Position();
    c.wake();
    Steps(1);
    EXPECT_FALSE(Body().IsSleeping());
    Steps(25);
    c.undo();
    // Only these two drive the car along z; steering, a new spring or released brakes on level
    // ground need not move it.
    if (std::string(c.what) == "engine" || std::string(c.what) == "a push") {
      EXPECT_GT(car->Position().z - parked.z, 0.1f) << "and moves";
    }
  }
  Steps(300);
  EXPECT_TRUE(Body().IsSleeping()) << "and sleeps again once still";
}

TEST_F(PhysicsVehicle, ReadingAWheelsPoseLeavesItOnTheGround) {
  Steps(100);
  Vector3 p;
  Quaternion q;
  for (WheelCollider* w : wheels) {
    // No step runs between the reading and the check, so a query that disturbed the wheel's
    // contact would show at once.
    w->GetWorldPose(p, q);
    EXPECT_TRUE(w->IsGrounded());
  }
}
