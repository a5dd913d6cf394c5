/*
 * Turns mouse, wheel and touch input into a camera pose around a target node. OnStart calls Init,
 * which reads the starting distance and angles from the camera's pose, and later enables repeat
 * it. OnAfterFrame reduces fingers to mouse-like values and hands them to Step, which changes the
 * desired angles and distance, eases the current ones toward them and places the camera from the
 * result. Step relies on Init having filled the rotation and distances.
 */
#include "game/camera/CameraOrbit.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/MathUtil.h"

namespace Brakka {

namespace {
/// An Euler angle read back in [0, 360) as a signed one in (-180, 180].
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

void CameraOrbit::VisitFields(Engine::FieldVisitor& v) {
  v("target", target);
  v("targetOffset", targetOffset);
  v("distance", distance);
  v("maxDistance", maxDistance);
  v("minDistance", minDistance);
  v("xSpeed", xSpeed);
  v("ySpeed", ySpeed);
  v("yMinLimit", yMinLimit);
  v("yMaxLimit", yMaxLimit);
  v("zoomRate", zoomRate);
  v("panSpeed", panSpeed);
  v("zoomDampening", zoomDampening);
  v("touchScale", touchScale);
}

void CameraOrbit::Validate() {
  if (yMinLimit > yMaxLimit) {
    Engine::Log::Error("CameraOrbit: yMinLimit is above yMaxLimit; the two are swapped.");
    std::swap(yMinLimit, yMaxLimit);
  }
  // Zoom steps in Step are multiplied by the distance, so at a distance of 0 the wheel could no
  // longer move the camera.
  if (minDistance <= 0) {
    Engine::Log::Error("CameraOrbit: minDistance must be above 0; it is set to 0.1.");
    minDistance = 0.1f;
  }
  // Compared after minDistance has been made positive, so both end above 0: a minimum of 0 and a
  // maximum of -1 both become 0.1.
  if (maxDistance < minDistance) {
    Engine::Log::Error("CameraOrbit: maxDistance is below minDistance; it is set to minDistance.");
    maxDistance = minDistance;
  }
}

// With limits -80 and 80, 370 wraps to 10 and stays, while 200 is not wrapped and clamps to 80.
float CameraOrbit::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Engine::Clamp(angle, min, max);
}

void CameraOrbit::OnEnable() {
  // Init needs the scene's other objects in place; before the first frame it
  // waits for OnStart.
  if (initialised_) Init();
}

void CameraOrbit::OnStart() {
  Init();
  initialised_ = true;
}

void CameraOrbit::Init() {
  Engine::Node& camera = GetNode();
  if (!target) {
    Engine::Node& made = camera.GetScene().CreateNode("Cam Target");
    made.SetPosition(camera.Position() + camera.Forward() * distance);
    target = &made;
  }
  distance = (camera.Position() - target->Position()).Magnitude();
  // Current and desired values start equal, so the first Step has nothing to ease unless the
  // distance lies outside its limits.
  currentDistance = desiredDistance = distance;
  position = camera.Position();
  rotation = currentRotation = desiredRotation = camera.Rotation();
  // Signed, so a camera yawed left or pitched up does not jump on the first drag.
  const Engine::Vector3 euler = camera.EulerAngles();
  xDeg = Signed(euler.y);
  yDeg = Signed(euler.x);
}

void CameraOrbit::OnAfterFrame() {
  Engine::World& world = GetWorld();
  const Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  drag_.Update(world);
  bool left = drag_.MouseHeld(Engine::MouseButton::Left);
  const bool middle = drag_.MouseHeld(Engine::MouseButton::Middle);
  float mouseX = input.GetAxis("Mouse X"), mouseY = input.GetAxis("Mouse Y");
  float wheel = input.GetAxis("Mouse ScrollWheel");
  if (drag_.FingerCount() == 1) {
    // One finger orbits as the left button does.
    left = true;
    mouseX = drag_.FingerDelta(0).x * touchScale;
    mouseY = drag_.FingerDelta(0).y * touchScale;
  } else if (drag_.FingerCount() >= 2) {
    // A pinch zooms: fingers moving apart bring the camera closer, as the wheel away does.
    const Engine::Vector2 now = drag_.FingerPosition(0) - drag_.FingerPosition(1);
    // Taking this frame's motion away gives the earlier gap. Fingers at x 100 and 300 that moved
    // by -5 and 5 were 190 apart and are now 200, which adds 10 * 0.1 * 0.03 = 0.03 to the wheel
    // at the default touchScale.
    const Engine::Vector2 before = now - (drag_.FingerDelta(0) - drag_.FingerDelta(1));
    wheel += (now.Magnitude() - before.Magnitude()) * touchScale * 0.03f;
  }
  Step(left, middle, mouseX, mouseY, wheel, world.Time().gameDelta);
}

void CameraOrbit::Step(bool left, bool middle, float mouseX, float mouseY, float wheel, float dt) {
  Engine::Node& camera = GetNode();
  Engine::Node* t = target.Get();
  if (!t) return;
  // Scaled by the distance, so zooming is finer close up. At distance 5, zoomRate 40 and dt 0.02,
  // a mouseY of 1 takes off 0.5.
  if (middle) desiredDistance -= mouseY * dt * static_cast<float>(zoomRate) * 0.125f * std::fabs(desiredDistance);
  if (left) {
    xDeg += mouseX * xSpeed * 0.02f;
    yDeg -= mouseY * ySpeed * 0.02f;
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = Engine::Quaternion::Euler(yDeg, xDeg, 0);
    currentRotation = camera.Rotation();
    rotation = Engine::Quaternion::Lerp(currentRotation, desiredRotation, Engine::Clamp01(dt * zoomDampening));
    camera.SetRotation(rotation);
  } else if (middle) {
    // The target first takes the camera's rotation, so that its own x axis is the view's sideways
    // direction for the pan.
    t->SetRotation(camera.Rotation());
    t->Translate(t->TransformDirection({-mouseX * panSpeed, 0, 0}));
    t->Translate(camera.Up() * (-mouseY * panSpeed));
  }
  desiredDistance -= wheel * dt * static_cast<float>(zoomRate) * std::fabs(desiredDistance);
  desiredDistance = Engine::Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = Engine::Lerp(currentDistance, desiredDistance, dt * zoomDampening);
  position = t->Position() - (rotation * Engine::Vector3::Forward() * currentDistance + targetOffset);
  camera.SetPosition(position);
}

}  // namespace Brakka
