/*
 * Moves the rig's root, pivot, camera container and field of view for each state. On foot the root
 * follows the target and takes the yaw, the pivot takes the pitch, and the target is turned to the
 * pivot's heading; in a vehicle the root copies the vehicle's pose and the pivot holds both
 * angles. Entering one of these states reads the pivot's present angles, so turning starts from
 * them. The wall sweep comes after the pivot has turned, because its start and direction depend on
 * the pivot.
 */
#include "game/camera/CameraStates.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/TPSCamera.h"
#include "game/framework/CustomExtensions.h"
#include "game/input/InputController.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Engine::Clamp;
using Engine::Clamp01;
using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;
using Vessik::Core::CustomExtensions;

namespace {

// A thin sphere is swept instead of a ray, so edges that pass just beside the line are met too.
constexpr float WallProbeRadius = 0.1f;

// The sweep from `origin` along `direction`: on a hit, the container goes to the
// hit distance along it and true is returned.
bool PullInFrontOfWall(Node& container, Vector3 origin, Vector3 direction, float distance, Engine::LayerMask mask) {
  Engine::RayHit hit;
  if (!Engine::Physics::SphereCast(origin, WallProbeRadius, direction, hit, distance, mask)) return false;
  // Callers pass a direction of any length, so it is normalised before being scaled by the hit
  // distance.
  container.SetPosition(origin + direction.Normalized() * hit.distance);
  return true;
}

}  // namespace

// --- on foot (shared) ---------------------------------------------------------------

void CameraOnFootState::UpdateCameraRigPosition() {
  Node* target = tpsCamera->target.Get();
  if (target) tpsCamera->GetNode().SetPosition(target->Position());
}

void CameraOnFootState::RotateCameraRig(float deltaY) { tpsCamera->GetNode().RotateLocal({0, deltaY, 0}); }

void CameraOnFootState::RotatePlayerPivot(float deltaX) {
  Node* pivot = tpsCamera->pivot.Get();
  if (!pivot) return;
  const PlayerCameraSettings& s = tpsCamera->playerCameraSettings;
  const bool crouching = tpsCamera->IsPlayerCrouching();
  const float min = crouching ? s.crouchMinAngle : s.standMinAngle;
  const float max = crouching ? s.crouchMaxAngle : s.standMaxAngle;
  Vector3& r = pivotCurrentLocalRotation;
  // The clamp runs even without input, so crouching at a pitch outside the crouch limits pulls the
  // goal inside them at once, and the slerp below eases the view there. At dt 0.02 the pivot
  // covers 0.28 of the remaining way.
  r.x = Clamp(r.x - deltaX, min, max);
  r.z = 0;
  const Quaternion goal = Quaternion::Euler(r.x, r.y, 0);
  pivot->SetLocalRotation(Quaternion::Slerp(pivot->LocalRotation(), goal, Clamp01(tpsCamera->DeltaTime() * 14)));
}

void CameraOnFootState::UpdatePlayerRotation() {
  Node* target = tpsCamera->target.Get();
  Node* pivot = tpsCamera->pivot.Get();
  if (!target || !pivot) return;
  const Vector3 e = target->EulerAngles();
  // The pivot's world yaw includes the turn just given to the root, so this has to follow
  // RotateCameraRig or the player would lag a frame behind the view.
  target->SetEulerAngles({e.x, pivot->EulerAngles().y, e.z});
}

void CameraOnFootState::ReadPivotRotation() {
  Node* pivot = tpsCamera->pivot.Get();
  if (!pivot) return;
  pivotCurrentLocalRotation = pivot->LocalEulerAngles();
  // A pitch of -10 can be read back as 350. Without the wrap, the clamp in RotatePlayerPivot would
  // take it for a value far above the maximum and swing the view to that limit.
  pivotCurrentLocalRotation.x = CustomExtensions::WrapAngle(pivotCurrentLocalRotation.x);
}

void CameraOnFootState::CheckWallLayers(float distance, Vector3 restLocalPosition) {
  Node* pivot = tpsCamera->pivot.Get();
  Node* container = tpsCamera->cameraContainer.Get();
  if (!pivot || !container) return;
  const Vector3 origin = pivot->Position();
  // The sweep aims at the container's present place but runs for the length the caller gives. A
  // container already pulled in to 0.5 is thus still probed over a full 3 before it may ease back
  // out.
  const Vector3 d = container->Position() - origin;
  if (PullInFrontOfWall(*container, origin, d, distance, tpsCamera->playerCameraSettings.wallLayers)) return;
  container->SetLocalPosition(
      Vector3::Lerp(container->LocalPosition(), restLocalPosition, tpsCamera->DeltaTime() * 100));
}

// The order matters: the root is placed and turned, the pivot pitched, the player turned to the
// result, and walls are tested last. Tested earlier, the container would be fitted to a view that
// the later turns then change.
void CameraOnFootState::UpdateOnFoot(Vector3 rest) {
  UpdateCameraRigPosition();
  RotateCameraRig(InputController::HorizontalRotation);
  RotatePlayerPivot(InputController::VerticalRotation);
  UpdatePlayerRotation();
  CheckWallLayers(std::fabs(rest.z), rest);
}

// --- on foot ----------------------------------------------------------------------------

void CameraPlayerState::OnEnter() {
  Node& root = tpsCamera->GetNode();
  root.SetEulerAngles({0, root.EulerAngles().y, 0});
  ReadPivotRotation();
}

void CameraPlayerState::OnUpdate() {
  UpdateOnFoot(cachedContainerLocalPos);
  UpdateFOV();
}

void CameraPlayerState::CheckWallLayers() {
  CameraOnFootState::CheckWallLayers(std::fabs(cachedContainerLocalPos.z), cachedContainerLocalPos);
}

void CameraPlayerState::UpdateFOV() {
  Engine::Camera* camera = tpsCamera->GetCamera();
  if (!camera) return;
  // Eases away what aiming or driving left behind: from 40 toward 60 at dt 0.02 the factor is
  // 0.24, giving 44.8 after one frame.
  camera->fieldOfView = Engine::Lerp(camera->fieldOfView, tpsCamera->playerCameraSettings.normalFieldOfView,
                                     tpsCamera->DeltaTime() * 12);
}

// --- aiming -----------------------------------------------------------------------------

Vector3 CameraPlayerAimingState::AimOffset() const {
  // Looked up on each call, so a weapon changed while aiming gives its own marker at the next wall
  // check.
  if (PlayerWeapon* weapon = tpsCamera->CurrentWeapon())
    if (Node* marker = weapon->ScopeSettings.CameraPosition.Get()) return marker->LocalPosition();
  return tpsCamera->cameraContainer ? tpsCamera->cameraContainer->LocalPosition() : Vector3::Zero();
}

void CameraPlayerAimingState::OnEnter() {
  // Comes before the weapon test, because OnUpdate turns the pivot from these angles even when
  // there is no weapon and no tween starts.
  ReadPivotRotation();
  PlayerWeapon* weapon = tpsCamera->CurrentWeapon();
  if (!weapon) return;
  const WeaponScopeSettings& scope = weapon->ScopeSettings;
  if (scope.CameraPosition && tpsCamera->cameraContainer) {
    tpsCamera
        ->Sequence({Engine::Tweens::MoveLocal(tpsCamera->cameraContainer, scope.CameraPosition->LocalPosition(), 0.1f)
                        .SetEase(Engine::Ease::OutSine)})
        .SetId(StartMovementSequence);
  }
  if (Engine::Camera* camera = tpsCamera->GetCamera()) {
    tpsCamera
        ->Sequence({Engine::Tweens::Float([camera] { return camera->fieldOfView; },
                                          [camera](float v) { camera->fieldOfView = v; }, scope.FieldOfView, 0.1f,
                                          Engine::Ref<Engine::Camera>(camera))
                        .SetEase(Engine::Ease::OutSine)})
        .SetId(StartMovementSequence);
  }
}

void CameraPlayerAimingState::OnUpdate() { UpdateOnFoot(AimOffset()); }

// Tweens left running would keep pulling the offset and field of view to the scope values while
// the next state eases them elsewhere.
void CameraPlayerAimingState::OnExit() { tpsCamera->KillSequence(StartMovementSequence, false); }

void CameraPlayerAimingState::CheckWallLayers() {
  const Vector3 rest = AimOffset();
  CameraOnFootState::CheckWallLayers(std::fabs(rest.z), rest);
}

// --- driving ------------------------------------------------------------------------------

void CameraVehicleState::OnEnter() {
  vehicle = tpsCamera->DrivenVehicleNode();
  if (!vehicle)
    Engine::Log::Error("TPSCamera: the player got into a vehicle but PlayerBehaviour.DrivingVehicle is empty; "
                       "the camera stays where it is.");
  Node* pivot = tpsCamera->pivot.Get();
  Node* container = tpsCamera->cameraContainer.Get();
  // Starting at the limit counts as long untouched, so without look input the camera begins its
  // swing behind the vehicle at once.
  nonTouchTime = tpsCamera->vehicleCameraSettings.minTouchTime;
  if (!pivot || !container) return;
  cachedPivotLocalPos = pivot->LocalPosition();
  // World poses are taken before the root moves, since moving a parent carries its children along.
  // They are put back below from parent to child, the container last, because turning the pivot
  // moves it again.
  const Vector3 containerPosition = container->Position();
  const Quaternion pivotRotation = pivot->Rotation();
  Node& root = tpsCamera->GetNode();
  if (Node* v = vehicle.Get()) {
    root.SetPosition(v->Position());
    root.SetRotation(v->Rotation());
  }
  pivot->SetLocalPosition(Vector3::Zero());
  pivot->SetRotation(pivotRotation);
  container->SetPosition(containerPosition);
  const Vector3 e = pivot->LocalEulerAngles();
  currentPivotRotation = {e.x, e.y, 0};
}

void CameraVehicleState::OnUpdate() {
  // Goes first, because RotateVehiclePivot uses the time to choose between the player's turning
  // and the swing back, so look input acts in the frame it arrives.
  UpdateTouchTime();
  RotateVehiclePivot();
  CheckWallVehicle();
  UpdateFOV();
}

void CameraVehicleState::OnExit() {
  // The root keeps the vehicle's tilt here; CameraPlayerState levels it on entry.
  if (Node* pivot = tpsCamera->pivot.Get()) pivot->SetLocalPosition(cachedPivotLocalPos);
}

void CameraVehicleState::UpdateTouchTime() {
  if (InputController::HorizontalRotation != 0 || InputController::VerticalRotation != 0) nonTouchTime = 0;
  else nonTouchTime += tpsCamera->DeltaTime();
}

void CameraVehicleState::RotateVehiclePivot() {
  Node& root = tpsCamera->GetNode();
  if (Node* v = vehicle.Get()) {
    root.SetPosition(v->Position());
    root.SetRotation(v->Rotation());
  }
  Node* pivot = tpsCamera->pivot.Get();
  if (!pivot) return;
  const VehicleCameraSettings& s = tpsCamera->vehicleCameraSettings;
  const float dt = tpsCamera->DeltaTime();
  if (nonTouchTime < s.minTouchTime) {
    Vector3& r = currentPivotRotation;
    r.y += InputController::HorizontalRotation;
    r.x = Clamp(r.x - InputController::VerticalRotation, s.vehiclePitchMinMax.x, s.vehiclePitchMinMax.y);
    r.z = 0;
    // The factor reaches 1 for frames of 1.25 ms or longer, so at usual frame rates the pivot
    // follows the input without lag.
    pivot->SetLocalRotation(Quaternion::Lerp(pivot->LocalRotation(), Quaternion::Euler(r.x, r.y, 0), Clamp01(dt * 800)));
  } else {
    pivot->SetLocalRotation(
        Quaternion::Lerp(pivot->LocalRotation(), Quaternion::Euler(s.normalVehiclePitch, 0, 0), Clamp01(dt * 8)));
    // Keeps the stored angles in step with the swing. Left at their old values, they would make
    // the next look input turn from where the player last held the view.
    currentPivotRotation = pivot->LocalEulerAngles();
  }
}

void CameraVehicleState::CheckWallVehicle() {
  Node* pivot = tpsCamera->pivot.Get();
  Node* container = tpsCamera->cameraContainer.Get();
  if (!pivot || !container) return;
  const VehicleCameraSettings& s = tpsCamera->vehicleCameraSettings;
  const Vector3 origin = pivot->Position();
  // Points straight behind the pivot, not at the container, and doubles as the resting offset:
  // with a distanceToVehicle of 6, the container heads for the point 6 behind the pivot.
  const Vector3 d = -pivot->Forward() * s.distanceToVehicle;
  if (PullInFrontOfWall(*container, origin, d, d.Magnitude(), s.wallLayers)) return;
  // Much gentler than on foot: at dt 0.02 it closes 0.28 of the gap, so the camera glides back
  // once a wall is passed.
  container->SetPosition(Vector3::Lerp(container->Position(), origin + d, tpsCamera->DeltaTime() * 14));
}

void CameraVehicleState::UpdateFOV() {
  Engine::Camera* camera = tpsCamera->GetCamera();
  if (!camera) return;
  camera->fieldOfView =
      Engine::Lerp(camera->fieldOfView, tpsCamera->vehicleCameraSettings.fieldOfView, 2 * tpsCamera->DeltaTime());
}

}  // namespace Brakka
