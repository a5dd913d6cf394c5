#include "game/input/GamepadInput.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/gamestate/SaveLoad.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::GamepadAxis;
using Engine::GamepadButton;
using Vessik::Core::Events;

namespace {

// The pad drives `slot` while `mine` is not zero; once it is, the pad clears the
// slot only if the value there is still the one it wrote.
void Drive(float& slot, float mine, float& wrote) {
  if (mine != 0) slot = mine;
  else if (slot == wrote) slot = 0;
  wrote = mine;
}

// Look deltas add to the mouse's of the same frame; a slot nobody rewrote since
// our last frame holds our own old delta, which must not count twice.
void AddLook(float& slot, float mine, float& wrote) {
  const float base = slot == wrote ? 0.0f : slot;
  slot = base + mine;
  wrote = slot;
}

void Hold(bool& slot, bool mine, bool& wrote) {
  if (mine) slot = true;
  else if (wrote && slot) slot = false;
  wrote = mine;
}

}  // namespace

GamepadInput::GamepadInput() : lookSensitivity(SaveLoad::GamepadLookSensitivity()) {}

void GamepadInput::VisitFields(Engine::FieldVisitor& v) {
  v("stickDeadZone", stickDeadZone);
  v("stickExponent", stickExponent);
  v("triggerDeadZone", triggerDeadZone);
  v("triggerPull", triggerPull);
  v("lookSensitivity", lookSensitivity);
  v("aimingLookFactor", aimingLookFactor);
  v("wheelRadius", wheelRadius);
  v("player", player);
}

// The module is made here, not in the first frame, so that it polls before this
// object's first OnFrame.
void GamepadInput::OnCreate() { GetWorld().GetModule<Engine::GamepadSystem>(); }

void GamepadInput::LetGo() {
  Drive(InputController::VerticalMovement, 0, wroteVertical_);
  Drive(InputController::HorizontalMovement, 0, wroteHorizontal_);
  Drive(InputController::VerticalRotation, 0, wrotePitch_);
  Drive(InputController::HorizontalRotation, 0, wroteYaw_);
  Hold(InputController::IsRun, false, wroteRun_);
  Hold(InputController::IsBrakePressed, false, wroteBrake_);
  runLatched_ = false;
}

void GamepadInput::OnFrame() {
  const Engine::GamepadSystem& pad = GetWorld().GetModule<Engine::GamepadSystem>();
  const PlayerBehaviour* p = player.Get();
  const bool driving = p && p->IsDrivingVehicle;

  // Without a pad (and always headless, where nobody starts one) this object does nothing at all.
  if (!pad.Connected() && !pad.DisconnectedThisFrame()) return;
  if (GameManager::IsGamePaused) {
    // The pause screen's resume button is out of a pad player's reach otherwise.
    if (pad.ButtonPressed(GamepadButton::Start)) Events::GameResumeRequested.Call();
    Drive(InputController::VerticalRotation, 0, wrotePitch_);
    Drive(InputController::HorizontalRotation, 0, wroteYaw_);
    return;
  }

  // The cursor moves this object queued last frame arrive now, and the keyboard's
  // side reads them as mouse look: they must not turn the view.
  const bool ownPointerMotion = movedPointer_;
  movedPointer_ = false;

  // The wheel: the left shoulder opens it; releasing it (or losing the pad) picks the slot pointed at.
  if (pad.ButtonPressed(GamepadButton::LeftShoulder) && !isWeaponChoose) {
    isWeaponChoose = true;
    Engine::InputSystem& input = Engine::Input::System();
    input.UnlockCursor();
    input.Queue(Engine::InputEvent::MouseMoved(input.ScreenSize() * 0.5f));
    movedPointer_ = true;
    Events::WeaponChooseStartRequest.Call();
  } else if (isWeaponChoose && !pad.ButtonHeld(GamepadButton::LeftShoulder)) {
    isWeaponChoose = false;
    Engine::Input::LockCursor();
    Events::WeaponChooseFinishRequest.Call();
  }

  const float dt = GetWorld().Time().realDelta;
  const Engine::Vector2 move = Engine::ShapeStick(pad.LeftStick(), stickDeadZone, stickExponent);
  const Engine::Vector2 look = Engine::ShapeStick(pad.RightStick(), stickDeadZone, stickExponent);
  const float left = Engine::ShapeTrigger(pad.Axis(GamepadAxis::LeftTrigger), triggerDeadZone);
  const float right = Engine::ShapeTrigger(pad.Axis(GamepadAxis::RightTrigger), triggerDeadZone);

  if (driving) {
    // Throttle on the right trigger, reverse on the left, steering on the left stick.
    Drive(InputController::VerticalMovement, right - left, wroteVertical_);
    Drive(InputController::HorizontalMovement, move.x, wroteHorizontal_);
  } else {
    Drive(InputController::VerticalMovement, move.y, wroteVertical_);
    Drive(InputController::HorizontalMovement, move.x, wroteHorizontal_);
  }

  if (isWeaponChoose) {
    // The right stick points the wheel's cursor instead of turning the view.
    Engine::InputSystem& input = Engine::Input::System();
    const Engine::Vector2 raw = pad.RightStick();
    if (std::sqrt(raw.x * raw.x + raw.y * raw.y) > 0.5f) {
      const Engine::Vector2 screen = input.ScreenSize();
      const float r = wheelRadius * screen.y / std::sqrt(raw.x * raw.x + raw.y * raw.y);
      input.Queue(Engine::InputEvent::MouseMoved(screen * 0.5f + Engine::Vector2{raw.x * r, raw.y * r}));
      movedPointer_ = true;
    }
    InputController::VerticalRotation = InputController::HorizontalRotation = 0;
    wrotePitch_ = wroteYaw_ = 0;
    return;  // as with the keyboard, nothing else is read while the wheel is open
  }
  if (ownPointerMotion) {
    InputController::VerticalRotation = InputController::HorizontalRotation = 0;
    wrotePitch_ = wroteYaw_ = 0;
  }
  const float speed = lookSensitivity * dt * (p && p->IsAiming ? aimingLookFactor : 1.0f);
  AddLook(InputController::HorizontalRotation, look.x * speed, wroteYaw_);
  AddLook(InputController::VerticalRotation, look.y * speed, wrotePitch_);

  if (pad.ButtonPressed(GamepadButton::Start)) Events::GamePauseRequested.Call();
  if (pad.ButtonPressed(GamepadButton::LeftStick)) runLatched_ = true;
  if (move.x == 0 && move.y == 0) runLatched_ = false;
  Hold(InputController::IsRun, runLatched_ && !driving, wroteRun_);
  Hold(InputController::IsBrakePressed, driving && pad.ButtonHeld(GamepadButton::South), wroteBrake_);

  if (!driving) {
    if (pad.ButtonPressed(GamepadButton::South)) Events::JumpRequested.Call();
    if (pad.ButtonPressed(GamepadButton::East)) Events::CrouchRequested.Call();
    if (pad.ButtonPressed(GamepadButton::West)) Events::ReloadRequested.Call();
    if (right > triggerPull) Events::FireRequested.Call();
    // Hold to aim: the request toggles, so ask only when the player's state differs from the trigger's.
    const bool pulled = left > triggerPull;
    if (pulled != aimPulled_) {
      const bool aiming = p ? p->IsAiming : !pulled;
      if (pulled != aiming) Events::AimActivateRequested.Call();
      aimPulled_ = pulled;
    }
    if (pad.ButtonPressed(GamepadButton::RightShoulder)) Events::GrenadeStartThrowRequest.Call();
    else if (pad.ButtonReleased(GamepadButton::RightShoulder)) Events::GrenadeFinishThrowRequest.Call();
  } else {
    aimPulled_ = false;  // getting in ends aiming on the player's side
  }
  if (pad.ButtonPressed(GamepadButton::North)) Events::UseVehicleRequested.Call();
  if (pad.DisconnectedThisFrame()) LetGo();
}

}  // namespace Brakka
