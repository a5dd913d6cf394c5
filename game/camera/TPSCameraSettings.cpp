/*
 * Clamps edited camera settings so that each minimum stays at or below its maximum.
 */
#include "game/camera/TPSCameraSettings.h"

#include "engine/math/MathUtil.h"

namespace Brakka {

using Engine::Clamp;

void PlayerCameraSettings::Validate() {
  normalFieldOfView = Clamp(normalFieldOfView, 1.0f, 179.0f);
  standMaxAngle = Clamp(standMaxAngle, -90.0f, 90.0f);
  // Uses the maximum just clamped: with min 80 and max 70, min becomes 70.
  standMinAngle = Clamp(standMinAngle, -90.0f, standMaxAngle);
  crouchMaxAngle = Clamp(crouchMaxAngle, -90.0f, 90.0f);
  crouchMinAngle = Clamp(crouchMinAngle, -90.0f, crouchMaxAngle);
}

void VehicleCameraSettings::Validate() {
  if (distanceToVehicle < 0) distanceToVehicle = 0;
  if (minTouchTime < 0) minTouchTime = 0;
  vehiclePitchMinMax.y = Clamp(vehiclePitchMinMax.y, -90.0f, 90.0f);
  vehiclePitchMinMax.x = Clamp(vehiclePitchMinMax.x, -90.0f, vehiclePitchMinMax.y);
  // Comes last because it needs both finished limits: with (-15, 45), a pitch of 60 becomes 45.
  normalVehiclePitch = Clamp(normalVehiclePitch, vehiclePitchMinMax.x, vehiclePitchMinMax.y);
}

}  // namespace Brakka
