#pragma once
// The two tuning records of the third-person camera rig, edited in the scene
// builders: one for walking about, one for driving. Angles in degrees (a larger
// pitch looks lower), distances in metres, times in game seconds.
#include "engine/math/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Brakka {

/// The on-foot camera: obstacles, field of view, and the pitch limits that
/// depend on whether the player crouches.
struct PlayerCameraSettings {
  /// Layers whose colliders pull the camera in front of them.
  Engine::LayerMask wallLayers = Engine::LayerMask::Of(0);
  /// Vertical field of view on foot while not aiming.
  float normalFieldOfView = 60;
  /// Pitch limits standing: the lowest (highest look) and the highest (lowest look).
  float standMinAngle = -30;
  float standMaxAngle = 70;
  /// Pitch limits crouching.
  float crouchMinAngle = -30;
  float crouchMaxAngle = 55;
  /// Added to the standing pivot position while crouching.
  Engine::Vector3 crouchPivotPositionOffset{0, -0.4f, 0};

  /// Brings edited values into range, in this order: the field of view to
  /// [1, 179]; each max to [-90, 90], then its min to [-90, max].
  void Validate();
};

/// The driving camera: distance, pitch limits and the return behind the vehicle.
struct VehicleCameraSettings {
  float fieldOfView = 60;
  /// Distance of the camera behind the pivot.
  float distanceToVehicle = 8;
  /// The pitch the camera returns to once the player stops turning it.
  float normalVehiclePitch = 15;
  /// (min, max) pitch while the player turns the camera.
  Engine::Vector2 vehiclePitchMinMax{-15, 45};
  /// Seconds without look input after which the camera swings back behind the vehicle.
  float minTouchTime = 1.5f;
  Engine::LayerMask wallLayers = Engine::LayerMask::Of(0);

  /// Brings edited values into range, in this order: distance and time raised to
  /// at least 0; the max pitch to [-90, 90], then the min to [-90, max]; the
  /// normal pitch to [min, max].
  void Validate();
};

}  // namespace Brakka
