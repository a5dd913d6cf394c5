#pragma once
// The gameplay camera rig of a match scene. It follows the player, turns with
// the look input (and turns the player with it), pitches within limits that
// depend on crouching, keeps the camera in front of walls, moves to the current
// weapon's scope while aiming, shakes and kicks on every shot, rides along with
// the vehicle the player drives, and freezes for good when the player dies.
//
// The rig is a chain of four nodes: the root (carries this behaviour; moved to
// the player every frame) -> `pivot` (pitch and a constant local yaw) ->
// `cameraContainer` (its local position is the camera offset from the pivot)
// -> `cameraTransform` (carries the Engine::Camera; rolled by the fire shake).
// BuildTPSCameraRig (TPSCameraRig.h) makes such a chain.
//
// Game events switch the states (aim, get in/out of a vehicle, death) and
// start the tweens (crouch, stand, fire); the current state's OnUpdate runs in
// OnAfterFrame, once the player has moved. Angles are degrees, distances metres,
// times game seconds.
#include <cstdint>
#include <random>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/camera/CameraStates.h"
#include "game/camera/TPSCameraSettings.h"
#include "game/framework/Base.h"

namespace Engine {
class Camera;
class Node;
}  // namespace Engine

namespace Brakka {

class PlayerWeapon;

class TPSCamera : public Vessik::Core::Base {
 public:
  static constexpr const char* CrouchSequenceID = "crouch";
  static constexpr const char* FireShakeSequenceID = "fireSh";

  /// The player character's node: followed, and turned to the camera's yaw.
  Engine::Ref<Engine::Node> target;
  Engine::Ref<Engine::Node> pivot;
  Engine::Ref<Engine::Node> cameraContainer;
  /// Holds the Engine::Camera.
  Engine::Ref<Engine::Node> cameraTransform;
  PlayerCameraSettings playerCameraSettings;
  VehicleCameraSettings vehicleCameraSettings;
  /// Writes every state change of this rig to the log (info level).
  bool logStateChanges = false;

  /// The pivot's local position at creation: where it stands; (0,0,0) without a pivot.
  Engine::Vector3 cachedPivotLocalPos;

  TPSCamera();
  /// A copy gets states of its own, no current state and no camera; its own
  /// creation sets them up.
  TPSCamera(const TPSCamera& o);
  ~TPSCamera() override;

  /// Leaves the current state and enters `state` (again, if it is current).
  /// Nothing happens once the rig is in the no-movement state.
  void ChangeState(CameraState& state);
  /// The state the rig is in; the on-foot state before creation.
  const CameraState& CurrentState() const {
    if (currentState) return *currentState;
    return playerState;
  }

  /// A roll of ShootFrequency seconds, out and back, unless one is still running.
  void FireCameraShake(PlayerWeapon& weapon);
  /// A random view kick within the weapon's deviation bounds, on foot only; it
  /// turns the player along.
  void FireCameraDeviation(PlayerWeapon& weapon);
  /// The shake's roll for a draw `r` in [0, 100): +force above 50, else -force.
  static float ShakeRoll(int r, float force) { return r > 50 ? force : -force; }
  /// Makes the shake and kick draws repeatable.
  void SeedRandom(uint32_t seed) { random_.seed(seed); }

  // --- what the states read ----------------------------------------------------------
  /// The camera component on cameraTransform, taken at creation.
  Engine::Camera* GetCamera() const;
  /// Game seconds of this frame.
  float DeltaTime() const;
  /// The player crouches (false without a player).
  bool IsPlayerCrouching() const;
  /// The player's weapon in hand, or nullptr.
  PlayerWeapon* CurrentWeapon() const;
  /// The node of the vehicle the player drives, or nullptr.
  Engine::Node* DrivenVehicleNode() const;

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Validates both settings records.
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void OnPlayerAimActivated();
  void OnPlayerAimDeactivated();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();
  void OnPlayerCrouch();
  void OnPlayerStand();
  void OnPlayerFire();
  void OnPlayerDied();
  void MovePivotTo(Engine::Vector3 localPosition);
  float RandomRange(float min, float max);

  Engine::Ref<Engine::Camera> _camera;
  CameraPlayerState playerState;
  CameraPlayerAimingState playerAimingState;
  CameraVehicleState vehicleState;
  NoMovementState noMovementState;
  CameraState* currentState = nullptr;
  bool subscribed_ = false;
  // Seeded from the game's shared sequence when made, so a seeded run repeats.
  std::mt19937 random_;
};

}  // namespace Brakka
