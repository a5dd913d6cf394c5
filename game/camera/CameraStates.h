#pragma once
// The four states of the third-person camera rig (TPSCamera): on foot, aiming,
// driving, and the still state after death. Only the rig creates them.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/camera/CameraState.h"

namespace Engine {
class Node;
}

namespace Brakka {

/// What the two on-foot states share: the rig follows the player, turns with the
/// look input, pitches within the crouch or stand limits and turns the player
/// to its yaw; the camera is kept in front of walls.
class CameraOnFootState : public CameraState {
 public:
  using CameraState::CameraState;

  /// x = the pitch the pivot is heading for (wrapped to (-180, 180]), y = the
  /// pivot's local yaw, z = 0.
  Engine::Vector3 pivotCurrentLocalRotation;

  /// The rig root to the target's position.
  void UpdateCameraRigPosition();
  /// Turns the rig root about its own up axis by `deltaY` degrees.
  void RotateCameraRig(float deltaY);
  /// Pitches by -`deltaX` degrees (positive raises the view) within the crouch or
  /// stand limits; the pivot eases towards it at a factor of 14 per second.
  void RotatePlayerPivot(float deltaX);
  /// The target's yaw becomes the pivot's world yaw; its pitch and roll stay.
  void UpdatePlayerRotation();

 protected:
  /// Reads the pivot's local angles into pivotCurrentLocalRotation.
  void ReadPivotRotation();
  /// A sphere sweep from the pivot towards the camera container, `distance`
  /// long: on a hit the container sits at the hit distance, else it eases
  /// back to `restLocalPosition` at a factor of 100 per second.
  void CheckWallLayers(float distance, Engine::Vector3 restLocalPosition);
  /// Steps 1 to 5 of the per-frame work, with the wall sweep resting at `rest`.
  void UpdateOnFoot(Engine::Vector3 rest);
};

/// On foot, not aiming.
class CameraPlayerState final : public CameraOnFootState {
 public:
  using CameraOnFootState::CameraOnFootState;

  /// The container's local position when the rig was created: the normal camera offset.
  Engine::Vector3 cachedContainerLocalPos;

  /// Levels the rig root (drops pitch and roll left from driving) and reads the pivot's angles.
  void OnEnter() override;
  void OnUpdate() override;
  const char* Name() const override { return "CameraPlayerState"; }

  void CheckWallLayers();
  /// The field of view eases to the on-foot value at a factor of 12 per second.
  void UpdateFOV();
};

/// On foot, aiming: the camera moves to the current weapon's scope marker and
/// field of view.
class CameraPlayerAimingState final : public CameraOnFootState {
 public:
  using CameraOnFootState::CameraOnFootState;

  static constexpr const char* StartMovementSequence = "aimS";

  /// Starts the two 0.1 s tweens (offset and field of view) to the weapon's scope values.
  void OnEnter() override;
  void OnUpdate() override;
  /// Stops the aiming tweens where they are.
  void OnExit() override;
  const char* Name() const override { return "CameraPlayerAimingState"; }

  void CheckWallLayers();

 private:
  // The scope marker's local position, or the normal offset without a weapon.
  Engine::Vector3 AimOffset() const;
};

/// Driving: the rig rides with the vehicle; the player turns the camera, and
/// after a while without look input it swings back behind the vehicle.
class CameraVehicleState final : public CameraState {
 public:
  using CameraState::CameraState;

  /// The driven vehicle's node, taken on entry.
  Engine::Ref<Engine::Node> vehicle;
  /// (pitch, yaw, 0) the player has turned the pivot to, in degrees as the
  /// engine reads them back (0..360).
  Engine::Vector3 currentPivotRotation;
  /// The pivot's local position on entry, put back on exit.
  Engine::Vector3 cachedPivotLocalPos;
  /// Game seconds since the last look input.
  float nonTouchTime = 0;

  /// Moves the rig onto the vehicle without moving the view that frame.
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
  const char* Name() const override { return "CameraVehicleState"; }

  void UpdateTouchTime();
  void RotateVehiclePivot();
  void CheckWallVehicle();
  void UpdateFOV();
};

/// After the player's death: nothing moves any more, and the rig never leaves it.
class NoMovementState final : public CameraState {
 public:
  using CameraState::CameraState;
  const char* Name() const override { return "NoMovementState"; }
};

}  // namespace Brakka
