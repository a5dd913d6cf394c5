#pragma once
// A game controller beside the keyboard and mouse: fills the shared continuous
// input and raises the same request events as DesktopInput, from the pad that
// Engine::GamepadSystem holds. Sits in the scene right after DesktopInput, whose
// values it leaves alone unless the pad is in use (see "Sharing" below).
//
// Layout (positions as SDL names them; A/B/X/Y on most pads):
//   left stick        move (in a car: steer)           left stick click  run, until the stick returns to centre
//   right stick       look (in a car: the car camera)  left trigger      aim while pulled (in a car: reverse)
//   right trigger     fire while pulled (in a car: throttle)
//   South (A)         jump (in a car: hand brake, held) East (B)         crouch
//   West (X)          reload                           North (Y)         get in / out of a car
//   right shoulder    grenade: hold to aim the throw, release to throw
//   left shoulder     weapon wheel while held; the right stick points at a slot, releasing picks it
//   Start             pause, and resume from the pause screen
//
// Sticks go through a dead zone and a response curve (Engine::ShapeStick); the
// look speed is the player's saved gamepad sensitivity in degrees per second at
// full stick, halved while aiming. Look values are per-frame deltas like the
// mouse's, so they are scaled by the frame's real time.
//
// Sharing: a value the pad does not drive this frame is left as the other source
// wrote it. When the pad lets go (stick back to centre, a button up, or the pad
// unplugged, which reads as everything let go) it clears what it wrote, unless
// another source has written over it since; so pulling the cable mid-match stops
// the player and ends a held fire, aim or throw, and the keyboard carries on.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Brakka {

class PlayerBehaviour;

class GamepadInput : public Engine::Behaviour {
 public:
  /// Fraction of a stick's travel that reads as centred.
  float stickDeadZone = 0.2f;
  /// Response curve: 1 linear, 2 fine near the centre, full speed at the rim.
  float stickExponent = 2.0f;
  /// Fraction of a trigger's travel ignored.
  float triggerDeadZone = 0.08f;
  /// Shaped trigger travel past which aim and fire count as pulled.
  float triggerPull = 0.4f;
  /// Degrees per second at full stick; starts as the saved setting.
  float lookSensitivity = 180;
  /// Look speed factor while aiming.
  float aimingLookFactor = 0.5f;
  /// Where the right stick points the wheel's cursor: a fraction of the screen's height from its centre.
  float wheelRadius = 0.31f;
  /// The player whose state (aiming, driving) picks what the buttons mean; without
  /// one the pad drives on foot and the left trigger only asks to aim.
  Engine::Ref<PlayerBehaviour> player;
  /// True while the left shoulder holds the weapon wheel open.
  bool isWeaponChoose = false;

  /// Takes the look sensitivity from the saved settings.
  GamepadInput();
  GamepadInput(const GamepadInput&) = default;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  // What this object last wrote into the shared input, to tell its own values
  // from another source's.
  float wroteVertical_ = 0, wroteHorizontal_ = 0, wroteYaw_ = 0, wrotePitch_ = 0;
  bool wroteRun_ = false, wroteBrake_ = false;
  bool runLatched_ = false;
  bool aimPulled_ = false;
  bool movedPointer_ = false;  // a wheel cursor move was queued this frame
  void LetGo();
};

}  // namespace Brakka
