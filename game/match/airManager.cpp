/*
 * Drives the drop from plane to ground as one frame loop plus a few timed routines. OnFrame keeps
 * the player on the seat, compares the plane's z with the jump point and polls for the touchdown;
 * the delays run in routines that test the state again after waiting where it may have changed.
 * Both ways of jumping end in onAirJump, which starts the canopy timer, and the opened canopy sets
 * the flag that lets OnFrame steer and land. The flags inPlane and plane gate this work, while
 * state_ records the same progress for the timer and the log.
 */
#include "game/match/airManager.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/match/DescentJoystick.h"

using Engine::Node;
using Engine::Vector3;
using Vessik::Core::Events;

namespace {

// An empty reference is skipped, so call sites can pass optional scene objects without testing
// them.
void SetActive(const Engine::Ref<Node>& node, bool active) {
  if (Node* n = node.Get()) n->SetActive(active);
}

}  // namespace

const char* airManager::StateName(DropState s) {
  switch (s) {
    case DropState::InPlane: return "InPlane";
    case DropState::FreeFall: return "FreeFall";
    case DropState::UnderCanopy: return "UnderCanopy";
    case DropState::Landed: return "Landed";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

// Looked up anew on each call and not cached, because Grouded removes the body; callers must
// handle null.
Engine::Rigidbody* airManager::Body() const {
  Node* p = Player.Get();
  return p ? p->GetComponent<Engine::Rigidbody>() : nullptr;
}

Engine::CharacterController* airManager::Controller() const {
  Node* p = Player.Get();
  return p ? p->GetComponent<Engine::CharacterController>() : nullptr;
}

Engine::Animator* airManager::PlayerAnimator() const {
  Node* p = Player.Get();
  return p ? p->GetComponent<Engine::Animator>() : nullptr;
}

void airManager::OnStart() {
  if (!Player) Engine::Log::Error("airManager: no Player set; the match opening cannot move anyone.");
  if (!aPlane) Engine::Log::Error("airManager: no aPlane set; the player jumps only on request.");
  SetActive(Parachute01, false);
  SetActive(fallCollider, false);
  // Both flags are also visited fields, so the start overwrites whatever values they were given.
  inPlane = true;
  plane = false;
  state_ = DropState::InPlane;
  // The seat holds the player: a kinematic body gathers no speed while it is
  // pinned, and a switched-off controller neither falls nor collides in the cabin.
  if (Engine::Rigidbody* body = Body()) body->isKinematic = true;
  if (Engine::CharacterController* cc = Controller()) cc->SetEnabled(false);
  Events::JumpRequested += Vessik::Core::Event<>::Listener::Of<&airManager::OnJumpRequested>(this);
  subscribed_ = true;
  StartRoutine(AfterSec(hideDelay));
}

void airManager::OnDestroy() {
  // The listener is matched by the same method and object as in OnStart. Left in the event, it
  // would call into a destroyed controller.
  if (subscribed_) Events::JumpRequested -= Vessik::Core::Event<>::Listener::Of<&airManager::OnJumpRequested>(this);
  subscribed_ = false;
}

void airManager::OnFrame() {
  for (const auto* pin : {&StayOnPlace, &StayOnPlace2})
    if (Node* n = pin->Get()) n->SetPosition(Vector3::Zero());
  SetActive(AlwaysActive, true);
  SetActive(AlwaysActive2, true);

  // The comparison is strict: with jumpZ 200, a plane at 200 keeps the player and one at 200.5
  // drops him. Without a plane this stays false, so neither the automatic jump nor the removal
  // starts.
  const bool pastJumpPoint = aPlane && aPlane->Position().z > jumpZ;
  if (inPlane) {
    if (Node* p = Player.Get())
      if (Node* seat = target.Get()) {
        // Seated before the jump test below, so the fall begins at the seat's place of this same
        // frame.
        p->SetPosition(seat->Position());
        p->SetRotation(seat->Rotation());
      }
    if (pastJumpPoint) onAirJump();
  }
  // Kept outside the inPlane branch so that the plane is also removed after an early jump. The
  // flag is needed because pastJumpPoint stays true frame after frame, and each one would start
  // another routine.
  if (pastJumpPoint && !planeRemovalStarted_) {
    planeRemovalStarted_ = true;
    StartRoutine(onPlaneDestroy(planeRemoveDelay));
  }

  // Read once, so a frame either lands or steers, not both. Ground contact before the canopy opens
  // is ignored here because plane is still false.
  const bool grounded = PlayerGrounded();
  if (plane && grounded) Grouded();
  if (plane && !grounded) Steer();
}

bool airManager::PlayerGrounded() const {
  // A missing player or animator counts as not grounded.
  const Engine::Animator* a = PlayerAnimator();
  return a && a->GetBool("IsGrounded");
}

void airManager::Steer() {
  // A per-frame step, so a frozen frame (pause) must not move the player.
  if (GetWorld().Time().gameDelta <= 0) return;
  float h = 0, v = 0;
  if (const DescentJoystick* stick = joyStick.Get()) {
    h = stick->HorizontalValue;
    v = stick->VerticalValue;
  }
  if (h == 0 && v == 0) {
    // The movement keys, held to the stick's disc.
    h = Brakka::InputController::HorizontalMovement;
    v = Brakka::InputController::VerticalMovement;
    // Two keys at full give (1, 1) with length 1.414, cut to about (0.707, 0.707): a step of 0.354
    // in x and 0.141 in z. Uncapped, the diagonal would get the full step on both axes.
    const float length = std::hypot(h, v);
    if (length > 1) {
      h /= length;
      v /= length;
    }
  }
  // The y step is 0, which leaves the height to the falling body.
  if (Node* p = Player.Get()) p->Translate({h * 0.5f, 0, v * 0.2f});
  // The level is tested first so the text is not built every frame for nothing.
  if (Engine::Log::Enabled(Engine::LogLevel::Debug)) Engine::Log::Debug(std::to_string(h * 0.5f));
}

void airManager::OnJumpRequested() {
  // A request made during a pause is dropped, not kept for later.
  if (inPlane && !Brakka::GameManager::IsGamePaused && IsLive()) onAirJump();
}

void airManager::onAirJump() {
  if (!inPlane) return;
  if (joyStick) SetActive(Engine::Ref<Node>(&joyStick->GetNode()), true);
  SetActive(joyStickMain, false);
  if (Engine::Rigidbody* body = Body()) {
    body->isKinematic = false;
    body->drag = fallDrag;
    // The fall starts from rest, without any speed of the plane.
    body->SetVelocity(Vector3::Zero());
  } else {
    Engine::Log::Error("airManager: the Player has no Rigidbody; add one to the player's node for the fall.");
  }
  // Ends the pinning to the seat, turns later calls away and tells a waiting AfterSec not to hide
  // the rig and controls shown next.
  inPlane = false;
  SetActive(InputUI, true);
  SetActive(PlayerCameraRig, true);
  SetActive(AirUI, false);
  SetActive(Cam, false);
  ChangeState(DropState::FreeFall);
  StartRoutine(openAfter(openDelay));
  SetActive(Parachute01, true);
  SetActive(fallCollider, true);
  // OnStart has already done this; it is repeated because the body moves the player during the
  // fall and the controller must stay out of it until Grouded.
  if (Engine::CharacterController* cc = Controller()) cc->SetEnabled(false);
}

Engine::Routine airManager::AfterSec(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  // After an early jump the rig and the controls are already in use.
  if (!inPlane) co_return;
  SetActive(PlayerCameraRig, false);
  SetActive(InputUI, false);
}

Engine::Routine airManager::openAfter(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  // Tested after the wait, so a timer that ends in any other state opens nothing.
  if (state_ != DropState::FreeFall) co_return;
  if (Engine::Rigidbody* body = Body()) body->drag = canopyDrag;
  if (Node* canopy = Parachute01.Get())
    if (Engine::Animator* a = canopy->GetComponent<Engine::Animator>()) a->SetBool("open", true);
  // From the next frame check on, OnFrame steers and accepts the touchdown.
  plane = true;
  ChangeState(DropState::UnderCanopy);
}

void airManager::Grouded() {
  if (!plane) return;
  SetActive(runKit, false);
  if (joyStick) SetActive(Engine::Ref<Node>(&joyStick->GetNode()), false);
  SetActive(joyStickMain, true);
  SetActive(Parachute01, false);
  plane = false;
  if (Engine::CharacterController* cc = Controller()) cc->SetEnabled(true);
  SetActive(Zone, true);
  // The walking controller takes over from the body. Since the body is removed and not just
  // frozen, the same player cannot fall again without a new one.
  if (Engine::Rigidbody* body = Body()) body->Remove();
  SetActive(fallCollider, false);
  if (mainCamera && Obj_transform) mainCamera->SetPosition(Obj_transform->Position());
  ChangeState(DropState::Landed);
}

Engine::Routine airManager::onPlaneDestroy(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  SetActive(airManagerObj, false);
  // Chained, so the delays add up: with the defaults, ECT shows 10 + 1.598 = 11.598 game seconds
  // after the plane passes jumpZ.
  StartRoutine(ECTEnable(ectDelay));
  Engine::Log::Info("Destroy");
}

Engine::Routine airManager::ECTEnable(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  SetActive(ECT, true);
}

void airManager::ChangeState(DropState next) {
  // Setting the current state again is silent, so the log holds real transitions only.
  if (next == state_) return;
  if (logStateChanges)
    Engine::Log::Info(std::string("airManager: ") + StateName(state_) + " -> " + StateName(next));
  state_ = next;
}

void airManager::Validate() {
  auto atLeastZero = [](float& value, const char* name) {
    // Written as >= so that a NaN fails it too and becomes 0. jumpZ is not checked below, since a
    // negative world z is a valid place.
    if (value >= 0) return;
    Engine::Log::Warning(std::string("airManager: ") + name + " " + std::to_string(value) +
                         " is negative; using 0.");
    value = 0;
  };
  atLeastZero(hideDelay, "hideDelay");
  atLeastZero(openDelay, "openDelay");
  atLeastZero(planeRemoveDelay, "planeRemoveDelay");
  atLeastZero(ectDelay, "ectDelay");
  atLeastZero(fallDrag, "fallDrag");
  atLeastZero(canopyDrag, "canopyDrag");
}

void airManager::VisitFields(Engine::FieldVisitor& v) {
  v("runKit", runKit);
  v("ECT", ECT);
  v("joyStick", joyStick);
  v("joyStickMain", joyStickMain);
  v("AlwaysActive", AlwaysActive);
  v("AlwaysActive2", AlwaysActive2);
  v("airManagerObj", airManagerObj);
  v("StayOnPlace", StayOnPlace);
  v("StayOnPlace2", StayOnPlace2);
  v("aPlane", aPlane);
  v("Obj_transform", Obj_transform);
  v("mainCamera", mainCamera);
  v("Zone", Zone);
  v("InputUI", InputUI);
  v("Parachute01", Parachute01);
  v("AirUI", AirUI);
  v("PlayerCameraRig", PlayerCameraRig);
  v("Cam", Cam);
  v("Player", Player);
  v("target", target);
  v("fallCollider", fallCollider);
  v("jumpZ", jumpZ);
  v("hideDelay", hideDelay);
  v("openDelay", openDelay);
  v("planeRemoveDelay", planeRemoveDelay);
  v("ectDelay", ectDelay);
  v("fallDrag", fallDrag);
  v("canopyDrag", canopyDrag);
  v("logStateChanges", logStateChanges);
  v("inPlane", inPlane);
  v("plane", plane);
}
