/*
 * Collects the wheel colliders below the car's node at start, hangs a copy of the visual wheel
 * under each, and on each frame with a driver writes the shared input into them as steering, motor
 * torque and rear brake torque. Brake and DeactivateBrake write the same brake value from outside
 * that loop, and it stands while nobody drives because the frame then returns early. All of this
 * goes through m_Wheels, which OnStart fills.
 */
#include "game/vehicles/WheelDrive.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/input/InputController.h"
#include "game/vehicles/Vehicle.h"

namespace Brakka {

// Wheels, vehicle and body are not copied, because OnStart finds them on the copy's own node.
WheelDrive::WheelDrive(const WheelDrive& o)
    : Engine::Behaviour(o),
      maxAngle(o.maxAngle),
      maxTorque(o.maxTorque),
      brakeTorque(o.brakeTorque),
      wheelShape(o.wheelShape),
      criticalSpeed(o.criticalSpeed),
      stepsBelow(o.stepsBelow),
      stepsAbove(o.stepsAbove),
      driveType(o.driveType) {}

void WheelDrive::FindWheels() {
  // Keeps a repeated call from listing each wheel twice.
  m_Wheels.clear();
  for (Engine::WheelCollider* w : GetNode().GetComponentsInChildren<Engine::WheelCollider>()) m_Wheels.push_back(w);
}

void WheelDrive::OnStart() {
  FindWheels();
  if (m_Wheels.empty())
    Engine::Log::Error("WheelDrive: '" + GetNode().name + "' has no WheelCollider below it; the car cannot move.");
  if (const Engine::Node* shape = wheelShape.Get()) {
    for (auto& ref : m_Wheels) {
      Engine::WheelCollider* w = ref.Get();
      if (!w) continue;
      Engine::Node& copy = GetNode().GetScene().Spawn(*shape);
      copy.SetActive(true);
      copy.SetParent(&w->GetNode(), true);
      // PlaceVisual moves the wheel's first child, so the copy has to come before children the
      // wheel already had.
      copy.SetSiblingIndex(0);
      PlaceVisual(*w);
    }
  }
  vehicleScirpt = GetNode().GetComponent<Vehicle>();
  body_ = GetNode().GetComponent<Engine::Rigidbody>();
}

// Taken in the car's own space, so the sign tells front from rear whichever way the car faces.
float WheelDrive::LocalZ(const Engine::WheelCollider& wheel) const {
  return GetNode().InverseTransformPoint(wheel.GetNode().Position()).z;
}

void WheelDrive::PlaceVisual(Engine::WheelCollider& wheel) const {
  const auto& children = wheel.GetNode().Children();
  if (children.empty()) return;
  Engine::Vector3 p;
  Engine::Quaternion q;
  wheel.GetWorldPose(p, q);
  children.front()->SetPosition(p);
  children.front()->SetRotation(q);
}

void WheelDrive::OnFrame() {
  const Vehicle* car = vehicleScirpt.Get();
  const bool visuals = wheelShape.Get() != nullptr;
  if (!car || !car->IsPlayerIn) {
    // A parked car still rolls when pushed and sinks on its springs; asleep, it
    // does neither, and its wheels stand where they were placed as it fell asleep.
    const Engine::Rigidbody* body = body_.Get();
    const bool asleep = body && body->IsSleeping();
    // The first frame that finds the body asleep still places the wheels, as placedAsleep_ is
    // false then; only the following ones skip the work.
    if (visuals && !(asleep && placedAsleep_))
      for (auto& ref : m_Wheels)
        if (Engine::WheelCollider* w = ref.Get()) PlaceVisual(*w);
    placedAsleep_ = asleep;
    return;
  }
  // Makes the wheels be placed once more when the car next falls asleep after a drive.
  placedAsleep_ = false;
  if (!m_Wheels.empty())
    if (Engine::WheelCollider* first = m_Wheels.front().Get())
      first->ConfigureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);
  // With the default tuning, a sideways input of 0.5 steers 15 degrees and a throttle of -1 gives
  // -500, which is reverse.
  angle = maxAngle * InputController::HorizontalMovement;
  torque = maxTorque * InputController::VerticalMovement;
  handBrake = InputController::IsBrakePressed ? brakeTorque : 0;
  for (auto& ref : m_Wheels) {
    Engine::WheelCollider* w = ref.Get();
    if (!w) continue;
    const float z = LocalZ(*w);
    if (z > 0) w->steerAngle = angle;
    // Written every frame, so letting go of the hand brake frees the rear wheels. Front brakes are
    // not touched here: only DeactivateBrake, called as the player gets in, releases them after
    // parking.
    if (z < 0) w->brakeTorque = handBrake;
    if (z < 0 && driveType != DriveType::FrontWheelDrive) w->motorTorque = torque;
    if (z >= 0 && driveType != DriveType::RearWheelDrive) w->motorTorque = torque;
    if (visuals) PlaceVisual(*w);
  }
}

void WheelDrive::Brake() {
  for (auto& ref : m_Wheels)
    if (Engine::WheelCollider* w = ref.Get()) w->brakeTorque = brakeTorque;
}

void WheelDrive::DeactivateBrake() {
  for (auto& ref : m_Wheels)
    if (Engine::WheelCollider* w = ref.Get()) w->brakeTorque = 0;
}

void WheelDrive::VisitFields(Engine::FieldVisitor& v) {
  v("maxAngle", maxAngle);
  v("maxTorque", maxTorque);
  v("brakeTorque", brakeTorque);
  v("wheelShape", wheelShape);
  v("criticalSpeed", criticalSpeed);
  v("stepsBelow", stepsBelow);
  v("stepsAbove", stepsAbove);
  v("vehicleScirpt", vehicleScirpt);
  v("angle", angle);
  v("torque", torque);
  v("handBrake", handBrake);
}

// Step counts are forced into 1 to 10, so 0 becomes 1 and 25 becomes 10. Angle and motor torque
// are left as set, negative values included.
void WheelDrive::Validate() {
  brakeTorque = std::max(0.0f, brakeTorque);
  criticalSpeed = std::max(0.0f, criticalSpeed);
  stepsBelow = std::clamp(stepsBelow, 1, 10);
  stepsAbove = std::clamp(stepsAbove, 1, 10);
}

}  // namespace Brakka
