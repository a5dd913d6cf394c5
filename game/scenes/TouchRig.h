#pragma once
// Builds the touch controls of a location: one canvas ("TouchCanvas", below
// every other screen) with the four panels, each hidden until its events show
// it, and the canvas manager that wires them.
//
//  - "Permanent": the look area over the whole screen (drag to look) and the
//    pause button, top right.
//  - "OnFoot": the movement stick at the lower left (push past its top to run),
//    the auto-run toggle above it; jump, crouch, grenade (hold to aim, lift to
//    throw) and the weapon-choice button at the right.
//  - "Weapon": fire (hold), reload and aim, at the right.
//  - "Vehicle": left and right at the lower left; gas, reverse and brake at the
//    lower right.
//
// Every control is drawn in code: a translucent disc or plate with a light rim,
// an icon made of shapes and a label. The layout is made for 1280 x 720 units
// and scales with the screen's height, so a wide phone gets more room between
// the two thumbs' clusters. Shared by the location scenes and the tests.
#include "engine/core/Ref.h"

namespace Engine {
class Component;
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class PermanentMobileInput;
class PlayerMobileInput;
class PlayerWeaponMobileInput;
class VehicleMobileInput;
class PointerStay;
class Touchpad;
class TouchButton;
class VirtualJoystick;

struct TouchRigOptions {
  /// The grenade count for the grenade button (a GrenadeStock); empty: uncounted.
  Engine::Ref<Engine::Component> weaponManager;
  /// The look area takes its sensitivities from the saved settings.
  bool savedSensitivity = true;
};

/// What BuildTouchRig made (all owned by the scene).
struct TouchRig {
  Engine::Node* canvas = nullptr;
  PermanentMobileInput* permanent = nullptr;
  PlayerMobileInput* onFoot = nullptr;
  PlayerWeaponMobileInput* weapon = nullptr;
  VehicleMobileInput* vehicle = nullptr;

  Touchpad* lookArea = nullptr;
  VirtualJoystick* joystick = nullptr;
  PointerStay* fire = nullptr;
  TouchButton *pause = nullptr, *autoRun = nullptr, *jump = nullptr, *crouch = nullptr, *grenade = nullptr,
              *weapons = nullptr, *reload = nullptr, *aim = nullptr;
  TouchButton *left = nullptr, *right = nullptr, *gas = nullptr, *reverse = nullptr, *brake = nullptr;
};

TouchRig BuildTouchRig(Engine::Scene& scene, const TouchRigOptions& options = {});

}  // namespace Brakka
