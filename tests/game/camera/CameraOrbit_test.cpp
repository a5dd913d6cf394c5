// The menu's movers: the orbit camera's steps in their order, its limits, and
// the two model turners, driven by scripted mouse, wheel and keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/camera/CameraOrbit.h"
#include "game/camera/MoveCamera.h"
#include "game/camera/rotationController.h"

using Brakka::CameraOrbit;
using Engine::Key;
using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

constexpr float Dt = 1.0f / 60;

struct Orbit : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Node& target = world.ActiveScene().CreateNode("Stand");
  Node& camera = world.ActiveScene().CreateNode("Camera");

  void SetUp() override {
    world.GetModule<Engine::InputSystem>().SetSource(&script);
    camera.SetPosition({0, 2, -4});
  }
  CameraOrbit& Make(bool withTarget = true) {
    return camera.AddComponent<CameraOrbit>([&](CameraOrbit& o) {
      if (withTarget) o.target = &target;
    });
  }
  // Events are scripted by absolute frame number, and the earliest frame that can still receive
  // one is the next.
  uint64_t Next() const { return world.Time().frameCount + 1; }
  void Frames(int n) { world.RunFrames(n, Dt); }
};

TEST_F(Orbit, WithoutATargetItMakesOneAheadAndKeepsTheView) {
  // Turned on two axes, so a target placed along a world axis instead of the camera's own forward
  // direction would be noticed.
  camera.SetEulerAngles({10, 30, 0});
  const Vector3 at = camera.Position();
  const Quaternion facing = camera.Rotation();
  CameraOrbit& orbit = Make(false);
  Frames(5);
  Node* made = world.ActiveScene().Find("Cam Target");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(orbit.target.Get(), made);
  EXPECT_NEAR((made->Position() - (at + facing * Vector3::Forward() * 5)).Magnitude(), 0, 1e-4f);
  // The made target lies 5 units ahead and the distance matches it, so orbiting from there gives
  // back the position the camera already had.
  EXPECT_NEAR(orbit.distance, 5, 1e-4f);
  EXPECT_NEAR((camera.Position() - at).Magnitude(), 0, 1e-3f) << "no input, no move";
  EXPECT_LT(Quaternion::Angle(camera.Rotation(), facing), 0.01f);
}

TEST_F(Orbit, ACameraYawedLeftAndPitchedUpDoesNotJumpOnTheFirstDrag) {
  camera.LookAt(target.Position());
  camera.SetEulerAngles({-20, -30, 0});  // read back as 340 and 330
  CameraOrbit& orbit = Make();
  Frames(1);
  EXPECT_NEAR(orbit.xDeg, -30, 1e-3f);
  // The angles have to be brought back to a signed range first. A pitch kept as 340 would be cut
  // to the limit of 80 and throw the view round on the first drag.
  EXPECT_NEAR(orbit.yDeg, -20, 1e-3f);
  const Quaternion before = camera.Rotation();
  const uint64_t f = Next();
  script.At(f).MouseTo({600, 300}).MouseDown();
  // The press frame only places the pointer; the two-pixel drag happens in the next one with the
  // button already down.
  script.At(f + 1).MouseTo({602, 301});
  script.At(f + 2).MouseUp();
  Frames(3);
  EXPECT_LT(Quaternion::Angle(before, camera.Rotation()), 2.0f) << "a two-pixel drag turns a little";
}

TEST_F(Orbit, StepsRunInTheirOrderAndTheLimitsHold) {
  CameraOrbit& orbit = Make();
  Frames(1);
  const float start = orbit.desiredDistance;
  struct Case {
    const char* what;
    bool left, middle;
    float mouseX, mouseY, wheel;
    bool targetMoves, rotates;
    float desiredAfter;  // < 0: not checked
  } cases[] = {
      // Middle alone: zoom by Mouse Y, then pan.
      {"middle", false, true, 2, 0, 0, true, false, -1},
      // Both buttons: orbit and zoom by Mouse Y, never pan.
      {"both", true, true, 1, 1, 0, false, true, start * (1 - Dt * 40 * 0.125f)},
      // The wheel's clamp also bounds the middle button's zoom of the same frame.
      {"middle zoom past the limit", false, true, 0, 1e6f, 0, true, false, 0.6f},
      {"wheel far away", false, false, 0, 0, -1e6f, false, false, 20},
      {"wheel far in", false, false, 0, 0, 1e6f, false, false, 0.6f},
      {"left far up", true, false, 0, -1e6f, 0, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case zooms from the same distance. The target's position and the camera's angles carry
    // over from case to case, which is why the checks below compare before and after.
    orbit.desiredDistance = start;
    const Vector3 t = target.Position();
    const Quaternion r = camera.Rotation();
    // Calls Step directly with the axis values, so no input smoothing or frame order comes in.
    // With both buttons, 1/60 * 40 * 0.125 takes about 8.3 percent off the distance.
    orbit.Step(c.left, c.middle, c.mouseX, c.mouseY, c.wheel, Dt);
    EXPECT_EQ((target.Position() - t).Magnitude() > 1e-4f, c.targetMoves);
    EXPECT_EQ(Quaternion::Angle(r, camera.Rotation()) > 1e-3f, c.rotates);
    if (c.desiredAfter >= 0) {
      EXPECT_NEAR(orbit.desiredDistance, c.desiredAfter, 1e-3f);
    }
    EXPECT_GE(orbit.desiredDistance, orbit.minDistance);
    EXPECT_LE(orbit.desiredDistance, orbit.maxDistance);
    EXPECT_GE(orbit.yDeg, -80);
    EXPECT_LE(orbit.yDeg, 80);
  }
  // Relies on the row that drags far up being the last one; a row added after it that turns the
  // camera could change this angle.
  EXPECT_EQ(orbit.yDeg, 80) << "pitch stops at the limit however far the mouse goes";
}

TEST_F(Orbit, ThePanMovesTheTargetAlongTheCamerasRightAndUp) {
  camera.LookAt(target.Position());
  CameraOrbit& orbit = Make();
  Frames(1);
  // Read before the step, since the pan uses the directions the camera has at that moment.
  // Dragging with the middle button alone does not turn it, so both stay valid for the second
  // step.
  const Vector3 right = camera.Right(), up = camera.Up();
  const Vector3 t = target.Position();
  orbit.Step(false, true, 1, 0, 0, Dt);
  // The target moves against the mouse, which makes the scene follow the pointer.
  EXPECT_NEAR((target.Position() - (t - right * orbit.panSpeed)).Magnitude(), 0, 1e-4f);
  const Vector3 t2 = target.Position();
  orbit.Step(false, true, 0, 1, 0, Dt);
  EXPECT_NEAR((target.Position() - (t2 - up * orbit.panSpeed)).Magnitude(), 0, 1e-3f);
}

TEST_F(Orbit, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float in, min, max, out;
  } cases[] = {{-370, -80, 80, -10}, {370, -80, 80, 10}, {100, -80, 80, 80}, {-100, -80, 80, -80}, {30, -80, 80, 30}};
  // A full turn is taken off or added past 360 either way: -370 becomes -10, which is within the
  // limits. 100 is less than a turn, so it is cut to 80 instead of wrapped.
  for (auto c : cases) EXPECT_EQ(CameraOrbit::ClampAngle(c.in, c.min, c.max), c.out) << c.in;
}

TEST(ModelTurners, TheyTurnWithTheMouseWhileHeldAndWithTheHorizontalAxis) {
  Engine::World world;
  Engine::ScriptedInput script;
  world.GetModule<Engine::InputSystem>().SetSource(&script);
  Node& model = world.ActiveScene().CreateNode("Model");
  model.AddComponent<Brakka::rotationController>([](Brakka::rotationController& r) { r.RotateAmount = {0, 2, 0}; });
  Node& turntable = world.ActiveScene().CreateNode("Turntable");
  turntable.AddComponent<Brakka::MoveCamera>([](Brakka::MoveCamera& m) { m.speed = 3; });

  // The first position is only a starting point, so that the moves in frames 2 and 4 are 50 pixels
  // each. Frame numbers count from 1 because the world is new.
  script.At(1).MouseTo({100, 100});
  script.At(2).MouseTo({150, 100});  // moved, no button: nothing turns
  script.At(3).MouseDown();
  script.At(4).MouseTo({200, 100});  // 50 px = 5 units of "Mouse X" = 10 degrees
  script.At(5).MouseUp();
  world.RunFrames(5, Dt);
  // Only the move made with the button held counts: 5 units times the RotateAmount of 2 is 10. Had
  // the move in frame 2 counted as well, this would read 20.
  EXPECT_NEAR(model.EulerAngles().y, 10, 1e-3f);

  script.At(6).Press(Key::D);
  // Two seconds let the axis reach its full value of 1. At 3 degrees a frame, a much longer run
  // would pass a full turn, and the angle read back would start again from 0.
  world.RunFrames(120, Dt);
  const float raw = world.GetModule<Engine::InputSystem>().GetAxis("Horizontal");
  EXPECT_EQ(raw, 1.0f);
  EXPECT_GT(turntable.EulerAngles().y, 100) << "degrees per frame at full deflection";
}

}  // namespace
