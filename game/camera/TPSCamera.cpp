/*
 * Runs the camera rig as a state machine driven by game events. Aiming, entering or leaving a
 * vehicle and death each pass through ChangeState, and OnAfterFrame then lets the current state
 * move the rig. Crouching, standing and firing leave the state alone: they start tweens on the
 * pivot and the camera node, or kick the view through whichever on-foot state is active. Listeners
 * are held from OnCreate until OnDestroy or the destructor, whichever comes first.
 */
#include "game/camera/TPSCamera.h"

#include "engine/core/Random.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;
using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

// Each state is bound to this rig by reference. The generator takes one draw from the shared
// sequence as its seed, so the order in which rigs are made decides which seed each one gets.
TPSCamera::TPSCamera()
    : playerState(*this),
      playerAimingState(*this),
      vehicleState(*this),
      noMovementState(*this),
      random_(Engine::Random::Generator()()) {}

// Copies only the node handles and the settings. The states are bound to the new rig, since
// copying them would leave them steering `o`, and the generator gets a fresh seed instead of
// repeating the original's draws. The copy is not subscribed, so it hears no events until its own
// OnCreate.
TPSCamera::TPSCamera(const TPSCamera& o)
    : Base(o),
      target(o.target),
      pivot(o.pivot),
      cameraContainer(o.cameraContainer),
      cameraTransform(o.cameraTransform),
      playerCameraSettings(o.playerCameraSettings),
      vehicleCameraSettings(o.vehicleCameraSettings),
      logStateChanges(o.logStateChanges),
      playerState(*this),
      playerAimingState(*this),
      vehicleState(*this),
      noMovementState(*this),
      random_(Engine::Random::Generator()()) {}

// Covers a rig that goes away without OnDestroy; after OnDestroy the flag is already down and this
// does nothing.
TPSCamera::~TPSCamera() { Unsubscribe(); }

// --- lifecycle ----------------------------------------------------------------------------

void TPSCamera::OnCreate() {
  Subscribe();
  _camera = cameraTransform ? cameraTransform->GetComponent<Engine::Camera>() : nullptr;
  if (!target || !pivot || !cameraContainer || !_camera)
    Engine::Log::Error("TPSCamera: target, pivot, cameraContainer and cameraTransform (with a Camera) have to be "
                       "set on '" + GetNode().name + "'; the camera will not follow the player.");
  // The crouch and stand targets are computed from this position, so it has to be taken before any
  // tween moves the pivot.
  if (pivot) cachedPivotLocalPos = pivot->LocalPosition();
  playerState.cachedContainerLocalPos = cameraContainer ? cameraContainer->LocalPosition() : Vector3::Zero();
  // Entered last, so that OnEnter runs with the camera and both cached positions already in place.
  ChangeState(playerState);
}

void TPSCamera::OnAfterFrame() {
  // Null until OnCreate has entered the first state.
  if (currentState) currentState->OnUpdate();
}

void TPSCamera::OnDestroy() { Unsubscribe(); }

void TPSCamera::Subscribe() {
  // The flag keeps a second call from adding the listeners twice, which would make one shot kick
  // the view twice.
  if (subscribed_) return;
  subscribed_ = true;
  Events::PlayerAimActivated += Listener::Of<&TPSCamera::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated += Listener::Of<&TPSCamera::OnPlayerAimDeactivated>(this);
  Events::PlayerGetInVehicle += Listener::Of<&TPSCamera::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle += Listener::Of<&TPSCamera::OnPlayerGetOutVehicle>(this);
  Events::PlayerCrouch += Listener::Of<&TPSCamera::OnPlayerCrouch>(this);
  Events::PlayerStand += Listener::Of<&TPSCamera::OnPlayerStand>(this);
  Events::PlayerFire += Listener::Of<&TPSCamera::OnPlayerFire>(this);
  Events::PlayerDied += Listener::Of<&TPSCamera::OnPlayerDied>(this);
}

// Each listener is built again from the same method and object to name the one to remove. This
// list has to match Subscribe line for line: an entry left out would leave an event pointing at a
// destroyed rig.
void TPSCamera::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  Events::PlayerAimActivated -= Listener::Of<&TPSCamera::OnPlayerAimActivated>(this);
  Events::PlayerAimDeactivated -= Listener::Of<&TPSCamera::OnPlayerAimDeactivated>(this);
  Events::PlayerGetInVehicle -= Listener::Of<&TPSCamera::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle -= Listener::Of<&TPSCamera::OnPlayerGetOutVehicle>(this);
  Events::PlayerCrouch -= Listener::Of<&TPSCamera::OnPlayerCrouch>(this);
  Events::PlayerStand -= Listener::Of<&TPSCamera::OnPlayerStand>(this);
  Events::PlayerFire -= Listener::Of<&TPSCamera::OnPlayerFire>(this);
  Events::PlayerDied -= Listener::Of<&TPSCamera::OnPlayerDied>(this);
}

// --- states -----------------------------------------------------------------------------------

void TPSCamera::ChangeState(CameraState& state) {
  // The no-movement state is final: an aim or vehicle event that arrives after the player's death
  // is dropped here, before any exit or enter call.
  if (currentState == &noMovementState) return;
  if (logStateChanges)
    Engine::Log::Info(std::string("TPSCamera: '") + GetNode().name + "' " +
                      (currentState ? currentState->Name() : "none") + " -> " + state.Name());
  // OnExit runs while currentState still names the old state, and OnEnter once it names the new
  // one. Passing the current state runs both on the same object, which restarts it.
  if (currentState) currentState->OnExit();
  currentState = &state;
  currentState->OnEnter();
}

void TPSCamera::OnPlayerAimActivated() { ChangeState(playerAimingState); }
void TPSCamera::OnPlayerAimDeactivated() { ChangeState(playerState); }
void TPSCamera::OnPlayerGetInVehicle() { ChangeState(vehicleState); }
void TPSCamera::OnPlayerGetOutVehicle() { ChangeState(playerState); }
void TPSCamera::OnPlayerDied() { ChangeState(noMovementState); }

// --- crouch and stand -------------------------------------------------------------------------

void TPSCamera::MovePivotTo(Vector3 localPosition) {
  // Stops a crouch or stand move still under way; otherwise two tweens would pull the pivot to
  // different places.
  KillSequence(CrouchSequenceID, false);
  if (!pivot) return;
  Sequence({Engine::Tweens::MoveLocal(pivot, localPosition, 0.6f).SetEase(Engine::Ease::InSine)})
      .SetId(CrouchSequenceID);
}

// The target is built from the cached standing position, not from where the pivot is now, so
// repeated crouch events do not sink it further. With the pivot at y 1.6 and an offset of -0.4 it
// goes to 1.2 each time.
void TPSCamera::OnPlayerCrouch() { MovePivotTo(cachedPivotLocalPos + playerCameraSettings.crouchPivotPositionOffset); }
void TPSCamera::OnPlayerStand() { MovePivotTo(cachedPivotLocalPos); }

// --- firing -----------------------------------------------------------------------------------

void TPSCamera::OnPlayerFire() {
  PlayerWeapon* weapon = CurrentWeapon();
  // No player, or a player without a weapon in hand.
  if (!weapon) return;
  FireCameraShake(*weapon);
  FireCameraDeviation(*weapon);
}

void TPSCamera::FireCameraShake(PlayerWeapon& weapon) {
  // A shot during a running shake adds none, so the rolls never stack.
  if (ContainsSequence(FireShakeSequenceID) || !cameraTransform) return;
  // Draws 0 to 99. ShakeRoll turns 51 to 99 into +force and 0 to 50 into -force.
  const int r = std::uniform_int_distribution<int>(0, 99)(random_);
  const float roll = ShakeRoll(r, weapon.CameraShakeForce);
  const float half = weapon.ShootFrequency * 0.5f;
  // Only the camera node rolls, so the pivot's pitch and the root's yaw stay untouched, and the
  // second half ends at identity, leaving no tilt behind. With a ShootFrequency of 0.2 it rolls
  // out for 0.1 s and back for 0.1 s.
  Sequence({Engine::Tweens::RotateLocal(cameraTransform, Quaternion::Euler(0, 0, roll), half)
                .SetEase(Engine::Ease::OutSine),
            Engine::Tweens::RotateLocal(cameraTransform, Quaternion::Identity(), half).SetEase(Engine::Ease::InSine)})
      .SetId(FireShakeSequenceID);
}

void TPSCamera::FireCameraDeviation(PlayerWeapon& weapon) {
  // Both draws come before the state check, so a call uses up two numbers in any state and a
  // seeded sequence does not depend on whether the player was driving.
  const float pitchKick = RandomRange(weapon.MinDeviationAlongY, weapon.MaxDeviationAlongY);
  const float yawKick = RandomRange(-weapon.DeviationAlongX, weapon.DeviationAlongX);
  CameraOnFootState* onFoot = nullptr;
  if (currentState == &playerState) onFoot = &playerState;
  else if (currentState == &playerAimingState) onFoot = &playerAimingState;
  // In the vehicle and no-movement states the view is not kicked.
  if (!onFoot) return;
  onFoot->RotateCameraRig(yawKick);
  onFoot->RotatePlayerPivot(pitchKick);
  // Comes after the yaw kick, so the player is turned to the rig's new heading and not to the one
  // before the shot.
  onFoot->UpdatePlayerRotation();
}

float TPSCamera::RandomRange(float min, float max) {
  // Both ends included: the draw over the generator's whole range, divided by its top.
  const float u = static_cast<float>(random_() - std::mt19937::min()) /
                  static_cast<float>(std::mt19937::max() - std::mt19937::min());
  // u runs from 0 to 1, so min -2, max 2 and u 0.25 give -1. Equal bounds give that bound.
  return min + (max - min) * u;
}

// --- reads ------------------------------------------------------------------------------------

Engine::Camera* TPSCamera::GetCamera() const { return _camera.Get(); }

float TPSCamera::DeltaTime() const { return GetWorld().Time().gameDelta; }

bool TPSCamera::IsPlayerCrouching() const {
  PlayerBehaviour* p = PlayerBehaviour::instance;
  return p && p->IsCrouching;
}

PlayerWeapon* TPSCamera::CurrentWeapon() const {
  PlayerBehaviour* p = PlayerBehaviour::instance;
  return p ? p->CurrentWeaponBehaviour() : nullptr;
}

Node* TPSCamera::DrivenVehicleNode() const {
  PlayerBehaviour* p = PlayerBehaviour::instance;
  return p ? p->DrivingVehicle.Get() : nullptr;
}

// --- fields -----------------------------------------------------------------------------------

namespace {
// Passes the mask through the visitor as a signed int and stores the result back, because the
// visitor may have changed it. A mask with all 32 bits set is visited as -1 and comes back with
// the same bits.
void VisitMask(Engine::FieldVisitor& v, const char* name, Engine::LayerMask& mask) {
  int bits = static_cast<int>(mask.bits);
  v(name, bits);
  mask.bits = static_cast<uint32_t>(bits);
}
}  // namespace

// The cached pivot position and the camera handle are left out because OnCreate takes them afresh.
// Values are not checked here; Validate does that.
void TPSCamera::VisitFields(Engine::FieldVisitor& v) {
  v("target", target);
  v("pivot", pivot);
  v("cameraContainer", cameraContainer);
  v("cameraTransform", cameraTransform);
  PlayerCameraSettings& p = playerCameraSettings;
  VisitMask(v, "playerCameraSettings.wallLayers", p.wallLayers);
  v("playerCameraSettings.normalFieldOfView", p.normalFieldOfView);
  v("playerCameraSettings.standMinAngle", p.standMinAngle);
  v("playerCameraSettings.standMaxAngle", p.standMaxAngle);
  v("playerCameraSettings.crouchMinAngle", p.crouchMinAngle);
  v("playerCameraSettings.crouchMaxAngle", p.crouchMaxAngle);
  v("playerCameraSettings.crouchPivotPositionOffset", p.crouchPivotPositionOffset);
  VehicleCameraSettings& c = vehicleCameraSettings;
  v("vehicleCameraSettings.fieldOfView", c.fieldOfView);
  v("vehicleCameraSettings.distanceToVehicle", c.distanceToVehicle);
  v("vehicleCameraSettings.normalVehiclePitch", c.normalVehiclePitch);
  v("vehicleCameraSettings.vehiclePitchMinMax", c.vehiclePitchMinMax);
  v("vehicleCameraSettings.minTouchTime", c.minTouchTime);
  VisitMask(v, "vehicleCameraSettings.wallLayers", c.wallLayers);
  v("logStateChanges", logStateChanges);
}

void TPSCamera::Validate() {
  playerCameraSettings.Validate();
  vehicleCameraSettings.Validate();
}

}  // namespace Brakka
