/*
 * Polls keyboard and mouse once per frame and turns them into two kinds of output. Continuous
 * values such as movement, look, run and brake go into InputController's static fields, while
 * single actions are raised as request events for others to accept or refuse. Bindings are loaded
 * in the constructor, and OnCreate then places the movement keys on the input axes. The cursor
 * follows the pause, resume and death events as well as the weapon wheel.
 */
#include "game/input/DesktopInput.h"

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::Key;
using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

// The position in the list equals the digit, which the index arithmetic in OnFrame relies on.
std::vector<Key> DesktopInput::DefaultSwapKeys() {
  std::vector<Key> keys;
  for (int d = 0; d <= 9; ++d) keys.push_back(Engine::DigitKey(d));
  return keys;
}

DesktopInput::DesktopInput() { ApplyBindings(KeyBindings::Load(Engine::Preferences::Global())); }

// Copies keys into fields only. The movement keys act through the "Vertical" and "Horizontal"
// axes, which OnCreate fills, so calling this later changes the other keys at once but not
// movement.
void DesktopInput::ApplyBindings(const KeyBindings& b) {
  forwardKeyCode = b.Get(KeyAction::MoveForward);
  backKeyCode = b.Get(KeyAction::MoveBack);
  leftKeyCode = b.Get(KeyAction::MoveLeft);
  rightKeyCode = b.Get(KeyAction::MoveRight);
  altForwardKeyCode = b.Get(KeyAction::MoveForwardAlt);
  altBackKeyCode = b.Get(KeyAction::MoveBackAlt);
  altLeftKeyCode = b.Get(KeyAction::MoveLeftAlt);
  altRightKeyCode = b.Get(KeyAction::MoveRightAlt);
  runKeyCode = b.Get(KeyAction::Run);
  jumpKeyCode = b.Get(KeyAction::Jump);
  crouchKeyCode = b.Get(KeyAction::Crouch);
  reloadKeyCode = b.Get(KeyAction::Reload);
  dropWeaponKeyCode = b.Get(KeyAction::DropWeapon);
  grenadeKeyCode = b.Get(KeyAction::Grenade);
  chooseWeaponKeyCode = b.Get(KeyAction::ChooseWeapon);
  swapWeaponKeyCodes = b.WeaponKeys();
  carBrakeKeyCode = b.Get(KeyAction::CarBrake);
  useVehicleKeyCode = b.Get(KeyAction::UseVehicle);
  pauseGameKeyCode = b.Get(KeyAction::Pause);
}

namespace {
// Keeps the axis's smoothing and swaps in the keys; an axis the world lacks is made afresh.
void PutKeysOnAxis(Engine::InputSystem& input, const char* name, Key negative, Key positive, Key altNegative,
                   Key altPositive) {
  Engine::InputAxis axis = Engine::InputAxis::Keys(name, negative, positive, altNegative, altPositive);
  if (const Engine::InputAxis* current = input.FindAxis(name)) {
    if (current->positive == positive && current->negative == negative && current->altPositive == altPositive &&
        current->altNegative == altNegative)
      return;  // as it is: leave its value running
    axis = *current;
    axis.negative = negative;
    axis.positive = positive;
    axis.altNegative = altNegative;
    axis.altPositive = altPositive;
  }
  input.SetAxis(axis);
}
}  // namespace

void DesktopInput::OnCreate() {
  Engine::InputSystem& input = Engine::Input::System();
  // Negative keys come first: back drives the axis below zero and forward above it, and likewise
  // left and right on the next line.
  PutKeysOnAxis(input, "Vertical", backKeyCode, forwardKeyCode, altBackKeyCode, altForwardKeyCode);
  PutKeysOnAxis(input, "Horizontal", leftKeyCode, rightKeyCode, altLeftKeyCode, altRightKeyCode);
  if (isCursorLocked) LockCursor();
  Events::GamePaused += Listener::Of<&DesktopInput::OnGamePaused>(this);
  Events::GameResumed += Listener::Of<&DesktopInput::OnGameResumed>(this);
  Events::PlayerDied += Listener::Of<&DesktopInput::OnPlayerDied>(this);
}

void DesktopInput::OnDestroy() {
  Events::GamePaused -= Listener::Of<&DesktopInput::OnGamePaused>(this);
  Events::GameResumed -= Listener::Of<&DesktopInput::OnGameResumed>(this);
  Events::PlayerDied -= Listener::Of<&DesktopInput::OnPlayerDied>(this);
}

void DesktopInput::OnGamePaused() {
  // isCursorLocked is a setting, not the cursor's current state; with it off, pausing, resuming
  // and dying leave the cursor alone.
  if (isCursorLocked) UnlockCursor();
}
void DesktopInput::OnGameResumed() {
  if (isCursorLocked) LockCursor();
}
void DesktopInput::OnPlayerDied() {
  if (isCursorLocked) UnlockCursor();
}

void DesktopInput::LockCursor() { Engine::Input::LockCursor(); }
void DesktopInput::UnlockCursor() { Engine::Input::UnlockCursor(); }

void DesktopInput::OnFrame() {
  namespace In = Engine::Input;
  // Nothing is polled during a pause, so the pause key cannot resume the game from here. The look
  // values are cleared because they would otherwise hold the last mouse movement for whoever reads
  // them.
  if (GameManager::IsGamePaused) {
    InputController::VerticalRotation = 0;
    InputController::HorizontalRotation = 0;
    return;
  }

  // Handled before the axes are read, so the view stops turning in the same frame the wheel opens
  // and turns again in the frame it closes.
  if (In::KeyPressed(chooseWeaponKeyCode)) {
    isWeaponChoose = true;
    UnlockCursor();
    Events::WeaponChooseStartRequest.Call();
  } else if (In::KeyReleased(chooseWeaponKeyCode)) {
    isWeaponChoose = false;
    LockCursor();
    Events::WeaponChooseFinishRequest.Call();
  }

  InputController::VerticalMovement = In::GetAxis("Vertical");
  InputController::HorizontalMovement = In::GetAxis("Horizontal");
  // While the wheel is open the mouse points at it instead of turning the view.
  InputController::VerticalRotation = isWeaponChoose ? 0 : In::GetAxis("Mouse Y") * mouseSensitivity;
  InputController::HorizontalRotation = isWeaponChoose ? 0 : In::GetAxis("Mouse X") * mouseSensitivity;
  // With the wheel open, movement has been updated above, but no action below is raised, pausing
  // included.
  if (isWeaponChoose) return;

  // Call runs its listeners before returning, so an accepted pause has already freed the cursor
  // through OnGamePaused when this line ends.
  if (In::KeyPressed(pauseGameKeyCode)) Events::GamePauseRequested.Call();
  InputController::IsRun = In::KeyHeld(runKeyCode);
  InputController::IsBrakePressed = In::KeyHeld(carBrakeKeyCode);
  if (In::KeyPressed(jumpKeyCode)) Events::JumpRequested.Call();
  if (In::KeyPressed(crouchKeyCode)) Events::CrouchRequested.Call();
  // Held, not pressed: the request is raised every frame while the button is down, and no fire
  // rate is applied here.
  if (In::MouseButtonHeld(Engine::MouseButton::Left)) Events::FireRequested.Call();
  if (In::KeyPressed(reloadKeyCode)) Events::ReloadRequested.Call();
  // With no player in the scene there is nothing to drop from.
  if (In::KeyPressed(dropWeaponKeyCode))
    if (const PlayerBehaviour* p = player.Get()) Events::DropWeaponRequested.Call(p->CurrentWeaponIndex);
  if (In::MouseButtonPressed(Engine::MouseButton::Right)) Events::AimActivateRequested.Call();
  // The payload is the list position less one. With the keys in digit order, 0 sends -1, 1 sends 0
  // and 9 sends 8.
  for (size_t i = 0; i < swapWeaponKeyCodes.size(); ++i)
    if (In::KeyPressed(swapWeaponKeyCodes[i])) Events::SwapWeaponRequested.Call(static_cast<int>(i) - 1);
  // One key gives two requests, the start on press and the finish on release, so the time between
  // them is how long it was held.
  if (In::KeyPressed(grenadeKeyCode)) Events::GrenadeStartThrowRequest.Call();
  else if (In::KeyReleased(grenadeKeyCode)) Events::GrenadeFinishThrowRequest.Call();
  if (In::KeyPressed(useVehicleKeyCode)) Events::UseVehicleRequested.Call();
}

}  // namespace Brakka
