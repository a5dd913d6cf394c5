/*
 * Builds the on-screen touch controls as one canvas with four full-screen panels: permanent, on
 * foot, weapon and vehicle. Each panel gets its input component first, then buttons made from a
 * shared plate, rim, label and icon kit, whose press and release events call methods of that
 * component. Handlers hold a Ref to the component and look it up on each event, doing nothing if
 * it yields null. BuildTouchRig records the parts in the returned rig and adds the canvas manager
 * only after every panel exists.
 */
#include "game/scenes/TouchRig.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/CanvasElement.h"
#include "game/framework/WidgetBuilder.h"
#include "game/input/PermanentMobileInput.h"
#include "game/input/PlayerMobileInput.h"
#include "game/input/PlayerWeaponMobileInput.h"
#include "game/input/PointerStay.h"
#include "game/input/TouchButton.h"
#include "game/input/Touchpad.h"
#include "game/input/VehicleMobileInput.h"
#include "game/input/VirtualJoystick.h"

namespace Brakka {

using namespace Engine;

namespace {

// --- look --------------------------------------------------------------------------------
// Translucent plates with a light rim read on sky and on grass alike.
const Color kPlate{0.03f, 0.04f, 0.06f, 0.36f};
const Color kRim{1, 1, 1, 0.5f};
const Color kIcon{1, 1, 1, 0.92f};
const Color kLabel{1, 1, 1, 0.82f};
const Color kFire{1.0f, 0.34f, 0.28f, 0.95f};
// Also the lit state of the auto-run rim, which switches between this and kRim.
const Color kAccent{1.0f, 0.78f, 0.22f, 1};
constexpr float kLabelSize = 15;

// Offsets run from these corners to a widget's centre, so anchors on the right or top need
// negative x or y to stay on screen.
const Vector2 kLowerLeft{0, 0}, kLowerRight{1, 0}, kUpperRight{1, 1};

Node& Widget(Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  return Vessik::UI::AddWidget(scene, name, &parent, Vessik::UI::WidgetPlace::At(anchor, position, size));
}

Node& FullScreen(Scene& scene, const char* name, Node& parent) {
  return Vessik::UI::AddWidget(scene, name, &parent, Vessik::UI::WidgetPlace::Fill());
}

/// A shape that lets touches through, placed from its parent's centre; `degrees` turns it.
Image& Shape(Scene& scene, const char* name, Node& parent, Vector2 position, Vector2 size, Sprite sprite,
             Color color, float degrees = 0) {
  Node& n = Widget(scene, name, parent, {0.5f, 0.5f}, position, size);
  if (degrees != 0) n.SetLocalEulerAngles({0, 0, degrees});
  return n.AddComponent<Image>([&](Image& i) {
    i.sprite = sprite;
    i.color = color;
    // Decorations lie over the plate that handles the touch; if they caught touches, pressing an
    // icon would miss the button.
    i.raycastTarget = false;
  });
}

void Label(Scene& scene, Node& parent, const char* text, Vector2 position, float width, float size = kLabelSize) {
  Node& n = Widget(scene, "Label", parent, {0.5f, 0.5f}, position, {width, size * 1.6f});
  n.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.font = "DejaVuSans-Bold";
    t.color = kLabel;
    t.wordWrap = false;
  });
}

// Pointers to the parts of one button, so a caller can add icons, recolour the rim or bind events.
// It owns nothing and is cheap to copy.
struct Made {
  Node* node = nullptr;
  Image* plate = nullptr;
  Image* rim = nullptr;
  TouchButton* button = nullptr;
};

/// A plate that catches touches, its rim and its label; the icon goes on top.
Made Plate(Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 position, Vector2 size,
           bool round, const char* label) {
  Made m;
  m.node = &Widget(scene, name, parent, anchor, position, size);
  // Corners follow the height alone: the gas pedal, 230 high, gets a radius of 50.6.
  const float corner = size.y * 0.22f;
  m.plate = &m.node->AddComponent<Image>([&](Image& i) {
    i.sprite = round ? Sprite::Circle() : Sprite::RoundedBox(corner);
    i.color = kPlate;
  });
  m.rim = &Shape(scene, "Rim", *m.node, {}, size, round ? Sprite::Ring(3) : Sprite::RoundedBox(corner), kRim);
  // The inner plate is 6 units smaller in both directions, which leaves 3 units of rim on each
  // side. It has to come after the rim and before the label, since later shapes are drawn on top.
  if (!round) {
    // A rounded box has no ring sprite: an inner plate of the plate's colour leaves a rim showing.
    Shape(scene, "Inner", *m.node, {}, {size.x - 6, size.y - 6}, Sprite::RoundedBox(corner - 3),
          {0.08f, 0.09f, 0.12f, 0.75f});
  }
  // The label sits 30% of the height below the centre, 31.2 units on a button of 104, which is why
  // icons are shifted upwards. A null or empty label makes no node.
  if (label && *label) Label(scene, *m.node, label, {0, -size.y * 0.3f}, size.x);
  m.button = &m.node->AddComponent<TouchButton>([&](TouchButton& b) { b.target = m.plate; });
  return m;
}

Made RoundButton(Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 position, float diameter,
                 const char* label) {
  return Plate(scene, name, parent, anchor, position, {diameter, diameter}, true, label);
}

// --- icons (drawn from the button's centre, a little above it to leave room for the label) ---

void ArrowIcon(Scene& scene, Node& at, Vector2 centre, float size, float degrees, Color color = kIcon) {
  // Unturned, the triangle points up, and positive degrees turn it anticlockwise: 90 points left,
  // -90 right and 180 down.
  Shape(scene, "Arrow", at, centre, {size, size * 0.62f}, Sprite::Triangle(), color, degrees);
}

void CrosshairIcon(Scene& scene, Node& at, float d, Color color) {
  // All measures are fractions of the diameter d, so the icon scales with its button. At d = 150
  // the centre is 10.5 up, the ring's radius is 30 and each 19.5 long tick is centred on the ring,
  // half inside and half outside.
  const Vector2 c{0, d * 0.07f};
  const float r = d * 0.2f;
  Shape(scene, "Sight", at, c, {r * 2, r * 2}, Sprite::Ring(d * 0.035f), color);
  const float tick = d * 0.13f, thin = d * 0.035f;
  Shape(scene, "TickUp", at, {c.x, c.y + r}, {thin, tick}, Sprite::Box(), color);
  Shape(scene, "TickDown", at, {c.x, c.y - r}, {thin, tick}, Sprite::Box(), color);
  Shape(scene, "TickLeft", at, {c.x - r, c.y}, {tick, thin}, Sprite::Box(), color);
  Shape(scene, "TickRight", at, {c.x + r, c.y}, {tick, thin}, Sprite::Box(), color);
  Shape(scene, "Dot", at, c, {thin * 1.6f, thin * 1.6f}, Sprite::Circle(), color);
}

void ScopeIcon(Scene& scene, Node& at, float d) {
  const Vector2 c{0, d * 0.08f};
  Shape(scene, "Lens", at, c, {d * 0.4f, d * 0.4f}, Sprite::Ring(d * 0.05f), kIcon);
  // The hairs are 0.3 d long against a lens of 0.4 d, so they end 0.05 d inside its outer edge at
  // both ends.
  Shape(scene, "Hair", at, c, {d * 0.3f, d * 0.025f}, Sprite::Box(), kIcon);
  Shape(scene, "Hair", at, c, {d * 0.025f, d * 0.3f}, Sprite::Box(), kIcon);
}

void ReloadIcon(Scene& scene, Node& at, float d) {
  const Vector2 c{0, d * 0.08f};
  // Three rounds standing side by side.
  for (int i = -1; i <= 1; ++i) {
    // Rounds are 0.13 d apart and 0.08 d wide, which leaves gaps of 0.05 d, about 4 units on the
    // 86 unit button.
    const Vector2 p{c.x + float(i) * d * 0.13f, c.y - d * 0.02f};
    Shape(scene, "Case", at, p, {d * 0.08f, d * 0.2f}, Sprite::RoundedBox(d * 0.015f), kAccent);
    Shape(scene, "Tip", at, {p.x, p.y + d * 0.13f}, {d * 0.08f, d * 0.08f}, Sprite::Triangle(), kIcon);
  }
}

void GrenadeIcon(Scene& scene, Node& at, float d) {
  const Vector2 c{0, d * 0.05f};
  Shape(scene, "Body", at, c, {d * 0.3f, d * 0.34f}, Sprite::Circle(), {0.55f, 0.66f, 0.38f, 0.95f});
  Shape(scene, "Band", at, c, {d * 0.3f, d * 0.04f}, Sprite::Box(), {0.2f, 0.25f, 0.15f, 0.9f});
  Shape(scene, "Lever", at, {c.x + d * 0.02f, c.y + d * 0.19f}, {d * 0.16f, d * 0.06f}, Sprite::RoundedBox(2),
        kIcon);
  Shape(scene, "Pin", at, {c.x - d * 0.1f, c.y + d * 0.2f}, {d * 0.1f, d * 0.1f}, Sprite::Ring(d * 0.02f), kIcon);
}

void WeaponsIcon(Scene& scene, Node& at, float d) {
  // A rifle's outline: stock, body, barrel and magazine.
  const Vector2 c{0, d * 0.1f};
  // The parts overlap slightly so that no seam shows: the body ends 0.17 d either side of the
  // centre, while the barrel starts at 0.16 d and the stock ends at -0.16 d.
  Shape(scene, "Body", at, c, {d * 0.34f, d * 0.09f}, Sprite::Box(), kIcon);
  Shape(scene, "Barrel", at, {c.x + d * 0.24f, c.y + d * 0.015f}, {d * 0.16f, d * 0.035f}, Sprite::Box(), kIcon);
  Shape(scene, "Stock", at, {c.x - d * 0.21f, c.y - d * 0.02f}, {d * 0.1f, d * 0.11f}, Sprite::Box(), kIcon);
  Shape(scene, "Mag", at, {c.x + d * 0.03f, c.y - d * 0.09f}, {d * 0.06f, d * 0.12f}, Sprite::Box(), kIcon);
  Shape(scene, "Swap", at, {c.x, c.y - d * 0.17f}, {d * 0.14f, d * 0.07f}, Sprite::Triangle(), kAccent, 180);
}

// --- panels -------------------------------------------------------------------------------

Node& Panel(Scene& scene, const char* name, Node& canvas) { return FullScreen(scene, name, canvas); }

void BuildPermanent(Scene& scene, Node& canvas, const TouchRigOptions& options, TouchRig& rig) {
  Node& panel = Panel(scene, "Permanent", canvas);
  // The look area is the panel's first child, so the pause button added later lies above it and
  // gets its own touches.
  Node& look = FullScreen(scene, "LookArea", panel);
  look.AddComponent<Image>([](Image& i) { i.color = Color::Clear(); });  // catches touches, draws nothing
  rig.lookArea = &look.AddComponent<Touchpad>([&](Touchpad& t) { t._saveData = options.savedSensitivity; });
  rig.permanent = &panel.AddComponent<PermanentMobileInput>([&](PermanentMobileInput& p) {
    p.touchpads = {rig.lookArea};
  });

  const float d = 64;
  Made pause = RoundButton(scene, "Pause", panel, kUpperRight, {-60, -56}, d, "");
  Shape(scene, "Bar", *pause.node, {-d * 0.1f, 0}, {d * 0.11f, d * 0.36f}, Sprite::RoundedBox(2), kIcon);
  Shape(scene, "Bar", *pause.node, {d * 0.1f, 0}, {d * 0.11f, d * 0.36f}, Sprite::RoundedBox(2), kIcon);
  Ref<PermanentMobileInput> self = rig.permanent;
  // Pause acts on onClick, unlike the jump, crouch and weapon buttons, which act on onDown.
  pause.button->onClick.Add([self] {
    if (PermanentMobileInput* p = self.Get()) p->OnPauseGameClick();
  });
  rig.pause = pause.button;
}

void BuildOnFoot(Scene& scene, Node& canvas, const TouchRigOptions& options, TouchRig& rig) {
  Node& panel = Panel(scene, "OnFoot", canvas);

  // The stick: a base that catches the thumb, its rim, the run mark above it and the knob.
  const float base = 250;
  // The anchor is the screen corner and the position is the centre, so the base covers x from 90
  // to 340 and y from 80 to 330.
  Node& stick = Widget(scene, "Joystick", panel, kLowerLeft, {215, 205}, {base, base});
  Image& background = stick.AddComponent<Image>([](Image& i) {
    i.sprite = Sprite::Circle();
    i.color = kPlate;
  });
  Shape(scene, "Rim", stick, {}, {base, base}, Sprite::Ring(3), kRim);
  Shape(scene, "Inner", stick, {}, {base * 0.55f, base * 0.55f}, Sprite::Ring(2), {1, 1, 1, 0.18f});
  for (float degrees : {90.0f, -90.0f, 180.0f}) {
    // Chevrons at the rim: left, right and back (forward is the run mark).
    const float rad = degrees * 3.14159265f / 180.0f;
    // Angles run clockwise from straight up, hence sine for x and cosine for y: 90 gives (100, 0),
    // the right side. The arrow is turned by the negated angle because shapes turn the other way,
    // so it points outwards.
    const Vector2 at{std::sin(rad) * base * 0.4f, std::cos(rad) * base * 0.4f};
    ArrowIcon(scene, stick, at, 22, -degrees, {1, 1, 1, 0.35f});
  }
  // The base has a radius of 125, so the run marks at 145 and 165 and the label at 192.5 stand
  // outside the rim.
  ArrowIcon(scene, stick, {0, base * 0.58f}, 30, 0, kAccent);
  ArrowIcon(scene, stick, {0, base * 0.66f}, 30, 0, kAccent);
  Label(scene, stick, "RUN", {0, base * 0.77f}, 80, 14);
  Image& knob = Shape(scene, "Knob", stick, {}, {base * 0.42f, base * 0.42f}, Sprite::Circle(), {1, 1, 1, 0.55f});
  // The rim is a child of the knob, not of the stick, so it moves along when the knob is dragged.
  Shape(scene, "KnobRim", knob.GetNode(), {}, {base * 0.42f, base * 0.42f}, Sprite::Ring(3), {1, 1, 1, 0.85f});
  rig.joystick = &stick.AddComponent<VirtualJoystick>([&](VirtualJoystick& j) {
    j._imgBackground = background;
    j._imgJoystick = knob;
  });

  // Created after the joystick, because the component takes the joystick from the rig here.
  rig.onFoot = &panel.AddComponent<PlayerMobileInput>([&](PlayerMobileInput& p) {
    p.joystick = rig.joystick;
    p.weaponManager = options.weaponManager;
  });
  Ref<PlayerMobileInput> self = rig.onFoot;
  // Turns a member function into an event handler. The handler copies the Ref and the function
  // pointer, so it stays valid after this function returns.
  auto call = [self](void (PlayerMobileInput::*op)()) {
    return [self, op] {
      if (PlayerMobileInput* p = self.Get()) (p->*op)();
    };
  };

  Made autoRun = RoundButton(scene, "AutoRun", panel, kLowerLeft, {75, 420}, 84, "AUTO");
  ArrowIcon(scene, *autoRun.node, {0, 16}, 30, 0);
  ArrowIcon(scene, *autoRun.node, {0, 4}, 30, 0);
  // The rim lights up while auto-run is on.
  Ref<Image> rim = autoRun.rim;
  autoRun.button->onClick.Add([self, rim] {
    PlayerMobileInput* p = self.Get();
    if (!p) return;
    // OnRun goes first and GoRun is read afterwards, so the rim shows the state this click leaves
    // behind.
    p->OnRun();
    if (Image* r = rim.Get()) r->color = p->GoRun ? kAccent : kRim;
  });
  rig.autoRun = autoRun.button;

  const float big = 104, small = 86;
  Made jump = RoundButton(scene, "Jump", panel, kLowerRight, {-95, 105}, big, "JUMP");
  ArrowIcon(scene, *jump.node, {0, 14}, 40, 0);
  Shape(scene, "Step", *jump.node, {0, -4}, {26, 5}, Sprite::Box(), kIcon);
  jump.button->onDown.Add(call(&PlayerMobileInput::OnJumpClick));
  rig.jump = jump.button;

  Made crouch = RoundButton(scene, "Crouch", panel, kLowerRight, {-225, 85}, small, "CROUCH");
  ArrowIcon(scene, *crouch.node, {0, 12}, 32, 180);
  Shape(scene, "Floor", *crouch.node, {0, -2}, {34, 5}, Sprite::Box(), kIcon);
  crouch.button->onDown.Add(call(&PlayerMobileInput::OnCrouchClick));
  rig.crouch = crouch.button;

  Made grenade = RoundButton(scene, "Grenade", panel, kLowerRight, {-75, 262}, small, "GRENADE");
  GrenadeIcon(scene, *grenade.node, small);
  // Press and release are separate steps of a throw, so both events must be bound; the other
  // buttons on this panel need only one.
  grenade.button->onDown.Add(call(&PlayerMobileInput::OnGrenadeThrowDown));
  grenade.button->onUp.Add(call(&PlayerMobileInput::OnGrenadeThrowUp));
  rig.grenade = grenade.button;

  // Shares the top row with Pause: the centres are 100 apart and both are 64 wide, which leaves a
  // gap of 36.
  Made weapons = RoundButton(scene, "Weapons", panel, kUpperRight, {-160, -56}, 64, "");
  WeaponsIcon(scene, *weapons.node, 64);
  weapons.button->onDown.Add(call(&PlayerMobileInput::OnWeaponChooseRequest));
  rig.weapons = weapons.button;
}

void BuildWeapon(Scene& scene, Node& canvas, TouchRig& rig) {
  Node& panel = Panel(scene, "Weapon", canvas);
  rig.weapon = &panel.AddComponent<PlayerWeaponMobileInput>();
  Ref<PlayerWeaponMobileInput> self = rig.weapon;
  // The same adapter as on the on-foot panel, for this component's type.
  auto call = [self](void (PlayerWeaponMobileInput::*op)()) {
    return [self, op] {
      if (PlayerWeaponMobileInput* p = self.Get()) (p->*op)();
    };
  };

  const float d = 150;
  // This panel shares the lower right corner with the on-foot buttons, so moving one means
  // checking the others. The nearest is Grenade: its centre is about 130 away and the radii add up
  // to 75 + 43 = 118, leaving about 12 units.
  Made fire = RoundButton(scene, "Fire", panel, kLowerRight, {-205, 258}, d, "FIRE");
  fire.rim->color = {1.0f, 0.45f, 0.4f, 0.7f};
  CrosshairIcon(scene, *fire.node, d, kFire);
  // Fire is driven by the stay event rather than by the plate's TouchButton, which gets no handler
  // here. The rig therefore stores a PointerStay for fire, not a button as for reload and aim.
  rig.fire = &fire.node->AddComponent<PointerStay>(
      [&](PointerStay& s) { s.pointerStayEvent.Add(call(&PlayerWeaponMobileInput::OnFireStay)); });

  Made reload = RoundButton(scene, "Reload", panel, kLowerRight, {-350, 175}, 86, "RELOAD");
  ReloadIcon(scene, *reload.node, 86);
  reload.button->onDown.Add(call(&PlayerWeaponMobileInput::OnReloadClick));
  rig.reload = reload.button;

  Made aim = RoundButton(scene, "Aim", panel, kLowerRight, {-100, 395}, 86, "AIM");
  ScopeIcon(scene, *aim.node, 86);
  aim.button->onDown.Add(call(&PlayerWeaponMobileInput::OnAimActivateClick));
  rig.aim = aim.button;
}

void BuildVehicle(Scene& scene, Node& canvas, TouchRig& rig) {
  Node& panel = Panel(scene, "Vehicle", canvas);
  rig.vehicle = &panel.AddComponent<VehicleMobileInput>();
  Ref<VehicleMobileInput> self = rig.vehicle;
  auto call = [self](void (VehicleMobileInput::*op)()) {
    return [self, op] {
      if (VehicleMobileInput* p = self.Get()) (p->*op)();
    };
  };
  // Binds both edges of a press, as the driving controls are held: without the up handler the
  // component would not be told that the finger has left. Made is passed by value, which copies
  // only pointers.
  auto bind = [&](Made m, void (VehicleMobileInput::*down)(), void (VehicleMobileInput::*up)()) {
    m.button->onDown.Add(call(down));
    m.button->onUp.Add(call(up));
    return m.button;
  };

  // Left covers x from 45 to 195 and Right from 225 to 375, so a thumb sliding between them
  // crosses a gap of 30.
  Made left = RoundButton(scene, "Left", panel, kLowerLeft, {120, 150}, 150, "LEFT");
  ArrowIcon(scene, *left.node, {-4, 12}, 56, 90);
  rig.left = bind(left, &VehicleMobileInput::OnVehicleLeftDown, &VehicleMobileInput::OnVehicleLeftUp);
  Made right = RoundButton(scene, "Right", panel, kLowerLeft, {300, 150}, 150, "RIGHT");
  ArrowIcon(scene, *right.node, {4, 12}, 56, -90);
  rig.right = bind(right, &VehicleMobileInput::OnVehicleRightDown, &VehicleMobileInput::OnVehicleRightUp);

  // The pedals are rounded boxes laid out leftwards from the right edge: Gas spans -175 to -45,
  // Reverse -325 to -205 and Brake -490 to -350, with gaps of 30 and 25 units.
  Made gas = Plate(scene, "Gas", panel, kLowerRight, {-110, 190}, {130, 230}, false, "GAS");
  ArrowIcon(scene, *gas.node, {0, 40}, 56, 0, kAccent);
  ArrowIcon(scene, *gas.node, {0, 10}, 56, 0, kAccent);
  rig.gas = bind(gas, &VehicleMobileInput::OnVehicleFwdDown, &VehicleMobileInput::OnVehicleFwdUp);
  Made reverse = Plate(scene, "Reverse", panel, kLowerRight, {-265, 140}, {120, 150}, false, "REVERSE");
  ArrowIcon(scene, *reverse.node, {0, 14}, 48, 180);
  rig.reverse = bind(reverse, &VehicleMobileInput::OnVehicleBwdDown, &VehicleMobileInput::OnVehicleBwdUp);
  Made brake = Plate(scene, "Brake", panel, kLowerRight, {-420, 115}, {140, 100}, false, "BRAKE");
  Shape(scene, "Pad", *brake.node, {0, 10}, {70, 22}, Sprite::RoundedBox(6), kFire);
  rig.brake = bind(brake, &VehicleMobileInput::OnBrakeDown, &VehicleMobileInput::OnBrakeUp);
}

}  // namespace

// Makes the whole rig under one new canvas node. The panels are built in a fixed order because
// sibling order decides both drawing and which control gets a touch.
TouchRig BuildTouchRig(Scene& scene, const TouchRigOptions& options) {
  TouchRig rig;
  Node& canvas = scene.CreateNode("TouchCanvas");
  canvas.layer = Layers::UI;
  canvas.AddComponent<Canvas>([](Canvas& c) {
    c.sortOrder = -10;  // every screen and the weapon chooser lie above the controls
    // Positions and sizes in the builders are in units of this reference screen: the fire button's
    // 150 is about a fifth of its height.
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 1;
  });
  rig.canvas = &canvas;
  // Later panels are drawn over (and catch before) earlier ones; the look area lies under everything.
  BuildPermanent(scene, canvas, options, rig);
  BuildOnFoot(scene, canvas, options, rig);
  BuildWeapon(scene, canvas, rig);
  // The steering buttons overlap the joystick's area, x 45 to 195 against 90 to 340, so with both
  // panels visible the vehicle's would take the touches there.
  BuildVehicle(scene, canvas, rig);
  // Last: the manager wires the panels that exist when it is created, and leaves them hidden.
  canvas.AddComponent<Vessik::UI::CanvasManager>();
  return rig;
}

}  // namespace Brakka
