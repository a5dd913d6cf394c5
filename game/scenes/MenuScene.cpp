/*
 * Builds the main menu: a 3-D showroom with a weapon on a pedestal, a player beside it and an
 * orbiting camera, and over them one canvas that holds the menu's screens. A screen is a
 * full-canvas node with a component; its builder creates the widgets, stores references to them in
 * the component's fields and points the button callbacks back at it. BuildMenu runs the builders
 * in an order that matters: the showroom's weapon nodes go on to the weapon screen, the ad button
 * must exist before the title takes it in, and the key screen before the settings that refer to
 * it. CanvasManager is added after the screens it wires.
 */
#include "game/scenes/MenuScene.h"

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/DisView.h"
#include "game/ads/intView.h"
#include "game/camera/CameraOrbit.h"
#include "game/camera/MoveCamera.h"
#include "game/camera/rotationController.h"
#include "game/framework/BaseButton.h"
#include "game/framework/CanvasElement.h"
#include "game/framework/WidgetBuilder.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/BuildList.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/Sounds.h"
#include "game/ui/menu/Controls.h"
#include "game/ui/menu/Downloading.h"
#include "game/ui/menu/GameMenu.h"
#include "game/ui/menu/LocationChoose.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/MenuSoundManager.h"
#include "game/ui/menu/PlayerMenuWeapon.h"
#include "game/ui/menu/Settings.h"
#include "game/ui/menu/WeaponChoose.h"

namespace Brakka::Scenes {

using namespace Engine;
using namespace Brakka::UI::Menu;
using Vessik::UI::ButtonScale;

// The entries are filled by position, so their values must keep the field order of LocationInfo.
// The scene index sits beside the texts in the same entry, so reordering the list cannot pair a
// name with the wrong scene.
std::vector<LocationInfo> MenuLocations() {
  return {
      {Sprite::RoundedBox(18), {0.58f, 0.56f, 0.52f, 1}, TownSceneIndex, "TOWN",
       "Streets, a square and thirty houses in a bowl of hills. Search the houses, take a car, "
       "and clear the town before the zone closes."},
      {Sprite::RoundedBox(18), {0.36f, 0.5f, 0.26f, 1}, HillsSceneIndex, "HILLS",
       "Open hills with woods, a farm and a river with one bridge. Long sight lines, few walls: "
       "keep moving and keep the zone in view."},
  };
}

// These strings are keys as well as names: GunModel picks a shape by them and the showroom
// compares them with the saved choice. After a rename here alone, GunModel falls back to its
// default long gun, and a choice saved under the old name matches nothing, so the stand shows the
// first weapon.
std::vector<std::string> MenuWeaponTags() { return {"Rifle", "Pistol", "Shotgun", "SMG"}; }

namespace {

// --- palette -----------------------------------------------------------------------------
const Color kInk{0.96f, 0.95f, 0.92f, 1};
const Color kMuted{0.7f, 0.74f, 0.8f, 1};
const Color kAccent{0.98f, 0.6f, 0.12f, 1};
// Slightly transparent, so the showroom still shows through the panels.
const Color kPanel{0.07f, 0.09f, 0.13f, 0.86f};
const Color kButton{0.16f, 0.2f, 0.28f, 1};
const Color kGreen{0.2f, 0.68f, 0.36f, 1};

// --- widgets ------------------------------------------------------------------------------
using Place = Vessik::UI::WidgetPlace;
// Offsets run from the anchor with y upwards, so {0, 1} with y −120 lies below the top edge. A
// pivot of {0, 0.5f} makes x the left edge instead of the centre, which is how left-aligned labels
// line up whatever their width.
Place At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  return Place::At(anchor, position, size, pivot);
}
// The inset is taken off the parent's sides: {12, 0} keeps a button's label 12 units clear of its
// left and right edges.
Place Fill(Vector2 inset = {}) { return Place::Fill(inset); }

Node& Widget(Scene& scene, const char* name, Node& parent, const Place& p) {
  return Vessik::UI::AddWidget(scene, name, &parent, p);
}

// Pictures let the pointer through unless `catches` is set. Set it on a panel that must keep drags
// away from the 3-D view.
Image& Panel(Node& n, Color color, Sprite sprite = Sprite::RoundedBox(16), bool catches = false) {
  return Vessik::UI::AddPicture(n, std::move(sprite), color, catches);
}

// Text wraps inside the width of `p`, so a long text needs a place tall enough for its lines.
Text& Label(Scene& scene, const char* name, Node& parent, const Place& p, const std::string& text, float size,
            bool bold = true, Color color = kInk, Text::Align align = Text::Align::Center) {
  return Vessik::UI::AddLabel(Widget(scene, name, parent, p), text, {size, align, color, bold, /*wordWrap=*/true});
}

/// A pressable button: the node catches the pointer, its face (the part that
/// scales when pressed) carries the colour and the label.
ButtonScale& MenuButton(Scene& scene, const char* name, Node& parent, const Place& p, const std::string& label,
                        Color color, float fontSize, std::function<void()> onClick) {
  // The child names "Face" and "Label" are part of the contract: BuildControls finds a key's text
  // by the path "Face/Label".
  Node& n = Widget(scene, name, parent, p);
  // Alpha 0 hides this image but leaves it as the press area. Because the face alone scales, the
  // area keeps its full size during a press.
  n.AddComponent<Image>([](Image& i) { i.color = {1, 1, 1, 0}; });
  Node& face = Widget(scene, "Face", n, Fill());
  Image& faceImage = Panel(face, color, Sprite::RoundedBox(14));
  Label(scene, "Label", face, Fill({12, 0}), label, fontSize);
  // The lambda captures locals by reference and moves onClick out, so it depends on AddComponent
  // running it once, before returning.
  return n.AddComponent<ButtonScale>([&](ButtonScale& b) {
    b.target = faceImage;
    b.onClick.Add(std::move(onClick));
  });
}

/// A screen of the menu over the whole canvas; it catches nothing itself, so
/// drags on its empty parts reach the 3-D view.
template <class T>
T& Screen(Scene& scene, const char* name, Node& canvas, Node*& node) {
  // The component is added while the screen has no children yet; the caller hangs widgets on
  // `node` and fills the component's fields afterwards.
  node = &Widget(scene, name, canvas, Fill());
  return node->AddComponent<T>();
}

// Sits 26 units above the bottom edge, so a screen's own widgets should leave that strip free.
Text& Hint(Scene& scene, Node& parent, const std::string& text) {
  return Label(scene, "Keys", parent, At({0.5f, 0}, {0, 26}, {1200, 30}), text, 18, false, kMuted);
}

// The track is the part that catches the pointer; fill and handle are plain pictures that the
// Slider moves through their RectTransforms. The handle may stand taller than the track: 40 units
// against 22 on the settings screen.
Slider& MenuSlider(Scene& scene, const char* name, Node& parent, const Place& p, float min, float max) {
  Node& n = Widget(scene, name, parent, p);
  Panel(n, {0.25f, 0.29f, 0.37f, 1}, Sprite::RoundedBox(9), true);
  // Anchored along the left edge at full height with zero width, so the bar is empty until the
  // Slider stretches it.
  Node& fill = Widget(scene, "Fill", n, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {0, 0}});
  Panel(fill, kAccent, Sprite::RoundedBox(9));
  Node& handle = Widget(scene, "Handle", n, At({0, 0.5f}, {}, {40, 40}));
  Panel(handle, kInk, Sprite::Circle());
  return n.AddComponent<Slider>([&](Slider& s) {
    s.minValue = min;
    s.maxValue = max;
    // Whole steps, so a value shown beside the slider needs no decimals.
    s.wholeNumbers = true;
    s.fillRect = fill.GetComponent<RectTransform>();
    s.handleRect = handle.GetComponent<RectTransform>();
    s.pressedTint = Color::White();
  });
}

// --- the 3-D showroom -----------------------------------------------------------------------
Node& Mesh(Scene& scene, const char* name, Node* parent, Vector3 at, Vector3 size, Color color,
           PrimitiveMesh shape = PrimitiveMesh::Box, Vector3 euler = {}) {
  // Position, angles and size are local to `parent`, or to the world when it is null. Size is the
  // node's scale: a box gets its full extents, but a cylinder is two units tall, so its y is half
  // the height. The pedestal at y 0.4 with y size 0.4 thus reaches from 0 to 0.8.
  Node& n = scene.CreateNode(name, parent);
  n.SetLocalPosition(at);
  n.SetLocalEulerAngles(euler);
  n.SetLocalScale(size);
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = shape;
    m.color = color;
  });
  return n;
}

/// A gun model of boxes and cylinders along +Z, about `length` metres long.
void GunModel(Scene& scene, Node& parent, const std::string& tag, float scale) {
  const Color metal{0.16f, 0.17f, 0.19f}, dark{0.09f, 0.09f, 0.1f};
  Color furniture{0.32f, 0.36f, 0.24f};
  // Lengths of the default long gun, which the rifle uses as it is and other tags override. Parts
  // are laid out from the body's ends: for the rifle the body spans z −0.25 to 0.25, the barrel
  // goes on to 0.65 and the stock back to −0.55, 1.2 in all before scaling.
  float body = 0.5f, barrel = 0.4f, stock = 0.3f, mag = 0.22f;
  bool scope = false;
  if (tag == "Rifle") scope = true;
  if (tag == "Pistol") {
    // A length of 0 leaves the part out further down: the pistol has no stock, the shotgun no
    // magazine.
    body = 0.22f, barrel = 0.06f, stock = 0, mag = 0.16f;
    furniture = dark;
  } else if (tag == "Shotgun") {
    body = 0.45f, barrel = 0.55f, stock = 0.34f, mag = 0;
    furniture = {0.45f, 0.27f, 0.12f};
  } else if (tag == "SMG") {
    body = 0.36f, barrel = 0.18f, stock = 0.18f, mag = 0.26f;
    furniture = {0.2f, 0.24f, 0.22f};
  }
  Node& root = scene.CreateNode("Model", &parent);
  // Scaling the root keeps the parts' proportions and the joints between them, and leaves the
  // scale of `parent` alone.
  root.SetLocalScale({scale, scale, scale});
  Mesh(scene, "Body", &root, {0, 0, 0}, {0.07f, 0.11f, body}, metal);
  // The quarter turn about x lays the upright cylinder along z, and the y size is half the barrel
  // because the cylinder is two units tall. The barrel then starts exactly where the body ends.
  if (barrel > 0)
    Mesh(scene, "Barrel", &root, {0, 0.025f, body / 2 + barrel / 2}, {0.035f, barrel / 2, 0.035f}, dark,
         PrimitiveMesh::Cylinder, {90, 0, 0});
  if (stock > 0) Mesh(scene, "Stock", &root, {0, -0.02f, -body / 2 - stock / 2}, {0.06f, 0.12f, stock}, furniture);
  // Before the tilt the top is at y −0.05, just inside the body whose underside is at −0.055, so
  // no gap shows. A rifle magazine of 0.22 hangs down to −0.27.
  if (mag > 0) Mesh(scene, "Magazine", &root, {0, -0.05f - mag / 2, body * 0.15f}, {0.05f, mag, 0.07f}, dark, PrimitiveMesh::Box, {-12, 0, 0});
  Mesh(scene, "Grip", &root, {0, -0.1f, -body * 0.3f}, {0.05f, 0.13f, 0.06f}, furniture, PrimitiveMesh::Box, {15, 0, 0});
  if (scope) Mesh(scene, "Scope", &root, {0, 0.1f, 0}, {0.05f, 0.1f, 0.05f}, dark, PrimitiveMesh::Cylinder, {90, 0, 0});
  // The pump lies under the barrel: with a body of 0.45 it spans z 0.305 to 0.505, within the
  // barrel's 0.225 to 0.775.
  if (tag == "Shotgun")
    Mesh(scene, "Pump", &root, {0, -0.035f, body / 2 + 0.18f}, {0.06f, 0.06f, 0.2f}, furniture);
}

// Plain pointers to nodes that live in the scene. The weapons are children of the stand, in the
// order of MenuWeaponTags, so turning the stand turns whichever one is showing.
struct Showroom {
  Node* stand = nullptr;
  std::vector<Node*> displayWeapons;
};

Showroom BuildShowroom(Scene& scene) {
  BuildTestFloor(scene, 40);
  Mesh(scene, "Ground", nullptr, {0, -0.05f, 0}, {40, 0.1f, 40}, {0.2f, 0.22f, 0.26f});
  Mesh(scene, "Back Wall", nullptr, {0, 3, 6}, {24, 6, 0.5f}, {0.28f, 0.3f, 0.34f});
  Mesh(scene, "Stripe", nullptr, {0, 2.2f, 5.7f}, {24, 0.25f, 0.1f}, kAccent);
  Mesh(scene, "Crate A", nullptr, {-3.2f, 0.6f, 3.5f}, {1.2f, 1.2f, 1.2f}, {0.5f, 0.36f, 0.2f}, PrimitiveMesh::Box, {0, 20, 0});
  Mesh(scene, "Crate B", nullptr, {-3.0f, 1.6f, 3.6f}, {0.8f, 0.8f, 0.8f}, {0.46f, 0.33f, 0.18f}, PrimitiveMesh::Box, {0, -10, 0});
  Mesh(scene, "Barrel", nullptr, {3.4f, 0.6f, 3.8f}, {0.8f, 0.6f, 0.8f}, {0.55f, 0.2f, 0.14f}, PrimitiveMesh::Cylinder);
  Mesh(scene, "Pedestal", nullptr, {0, 0.4f, 0}, {0.9f, 0.4f, 0.9f}, {0.12f, 0.13f, 0.16f}, PrimitiveMesh::Cylinder);
  Mesh(scene, "Pedestal Ring", nullptr, {0, 0.74f, 0}, {0.96f, 0.04f, 0.96f}, kAccent, PrimitiveMesh::Cylinder);

  Showroom room;
  Node& stand = scene.CreateNode("WeaponStand");
  // 0.4 above the pedestal's top at 0.8, which leaves room for the grip and magazine hanging below
  // the model's origin.
  stand.SetPosition({0, 1.2f, 0});
  // The models point along +Z, the way the camera looks; the turn shows them from the side instead
  // of end on.
  stand.SetEulerAngles({0, 60, 0});
  stand.AddComponent<rotationController>([](rotationController& r) { r.RotateAmount = {0, -8, 0}; });
  stand.AddComponent<MoveCamera>([](MoveCamera& m) { m.speed = 2; });
  room.stand = &stand;
  const std::string stored = SaveLoad::WeaponTag();
  const std::vector<std::string> tags = MenuWeaponTags();
  for (size_t i = 0; i < tags.size(); ++i) {
    Node& w = scene.CreateNode(tags[i], &stand);
    // The tag, not the node's name, is what the saved choice is compared with below.
    w.tag = tags[i];
    // The pistol model is only 0.28 long, so it is enlarged more: 1.8 gives about 0.5, while the
    // rifle's 1.2 becomes 1.38.
    GunModel(scene, w, tags[i], tags[i] == "Pistol" ? 1.8f : 1.15f);
    room.displayWeapons.push_back(&w);
  }
  // Until the weapon choice opens, the stand shows the weapon chosen last time.
  bool any = false;
  // `any` stops after the first match, so one weapon at most is on even if a tag were listed
  // twice; the models share one spot and would overlap.
  for (Node* w : room.displayWeapons) {
    const bool on = !any && w->tag == stored;
    any = any || on;
    w->SetActive(on);
  }
  // Covers an empty or unknown saved tag. It needs a non-empty list, which MenuWeaponTags
  // provides.
  if (!any) room.displayWeapons.front()->SetActive(true);

  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({45, -30, 0});
  sun.AddComponent<DirectionalLight>();
  return room;
}

/// The player beside the stand, holding the weapon chosen last time.
void BuildMenuPlayer(Scene& scene) {
  PlayerRigOptions o;
  o.position = {1.9f, 0, 1.4f};
  // Close to a half turn, so the player faces back towards the camera.
  o.yaw = 200;
  // The scene gets its view from BuildCamera; a second camera from the rig would compete with it.
  o.withCamera = false;
  // Drops the weapons the options come with, so the rig carries exactly the menu's tags in the
  // menu's order.
  o.weapons.clear();
  for (const std::string& tag : MenuWeaponTags()) o.weapons.push_back({tag});
  o.startWeapon = 0;
  PlayerRig rig = BuildPlayerRig(scene, o);
  // The rig's weapon nodes carry their tags, so the same function gives the player the same shapes
  // as the stand, only smaller.
  for (PlayerWeapon* w : rig.weapons) GunModel(scene, w->GetNode(), w->GetNode().tag, 0.8f);
  rig.node->AddComponent<PlayerMenuWeapon>();
}

Node& BuildCamera(Scene& scene, Node& stand) {
  Node& camera = scene.CreateNode("Camera");
  // Off to the left of the line to the stand, so the weapon stands clear of the
  // title's column of buttons.
  const Vector3 offset{0.85f, 0, 0};
  // Aim first, shift second: the sideways move keeps the direction, which puts the stand right of
  // centre. Aiming after the shift would bring it back to the middle, behind the buttons. The
  // camera ends at x −0.85.
  camera.SetPosition({0, 1.85f, -3.6f});
  camera.LookAt(stand.Position());
  camera.SetPosition(camera.Position() - offset);
  camera.AddComponent<Camera>([](Camera& c) {
    c.fieldOfView = 50;
    c.background = CameraBackground::SkyGradient;
  });
  camera.AddComponent<CameraOrbit>([&](CameraOrbit& o) {
    o.target = &stand;
    // The same offset as in the shift above; change both together, which the shared constant
    // ensures, or the orbit and the starting view disagree.
    o.targetOffset = offset;
    o.xSpeed = 0;  // a sideways drag turns the weapon instead (rotationController)
    // The limits must contain the starting view, which looks down about 10 degrees from about 3.7
    // away.
    o.yMinLimit = -5;
    o.yMaxLimit = 45;
    o.minDistance = 1.6f;
    o.maxDistance = 6;
  });
  return camera;
}

// --- the screens ------------------------------------------------------------------------------
void BuildTitle(Scene& scene, Node& canvas, Node& adOffer) {
  Node* node = nullptr;
  Menu& menu = Screen<Menu>(scene, "Menu", canvas, node);
  // Callbacks keep a Ref and test it, so a click that arrives after the screen is gone does
  // nothing. The other screens follow the same pattern.
  Ref<Menu> self(menu);
  // Anchored to the whole left edge: 560 wide and as tall as the canvas at any resolution.
  Node& side = Widget(scene, "Side", *node, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {560, 0}});
  Panel(side, {0.04f, 0.05f, 0.08f, 0.72f}, Sprite::Box(), true);  // drags on it stay off the 3-D view
  Label(scene, "Title", side, At({0, 1}, {70, -120}, {480, 110}, {0, 0.5f}), "BRAKKA", 100, true, kInk,
        Text::Align::Left);
  Label(scene, "Tagline", side, At({0, 1}, {74, -190}, {480, 36}, {0, 0.5f}), "DROP IN.  GEAR UP.  SURVIVE.", 24,
        true, kAccent, Text::Align::Left);
  menu.playButton = MenuButton(scene, "Play", side, At({0, 0.5f}, {70, 10}, {400, 92}, {0, 0.5f}), "PLAY", kAccent,
                               40, [self] { if (self) self->OnPlay(); });
  menu.settingsButton = MenuButton(scene, "Settings", side, At({0, 0.5f}, {70, -95}, {400, 74}, {0, 0.5f}),
                                   "SETTINGS", kButton, 30, [self] { if (self) self->OnSettings(); });
  menu.exitButton = MenuButton(scene, "Exit", side, At({0, 0.5f}, {70, -185}, {400, 74}, {0, 0.5f}), "EXIT",
                               kButton, 30, [self] { if (self) self->OnExit(); });
  Label(scene, "Keys", side, At({0, 0}, {74, 40}, {480, 30}, {0, 0.5f}), "Enter  play     S  settings     Esc  exit",
        18, false, kMuted, Text::Align::Left);
  // Under the title's node the ad button shows and hides with that screen. Its holder fills its
  // parent, and this parent fills the canvas too, so the button stays in the bottom right corner.
  adOffer.SetParent(node, false);
}

void BuildControls(Scene& scene, Node& canvas, Ref<Controls>& out) {
  Node* node = nullptr;
  Controls& controls = Screen<Controls>(scene, "Controls", canvas, node);
  // Handed back to BuildMenu, which passes it on to the settings screen.
  out = controls;
  Ref<Controls> self(controls);
  Node& panel = Widget(scene, "Panel", *node, At({0.5f, 0.5f}, {0, 14}, {900, 640}));
  Panel(panel, kPanel, Sprite::RoundedBox(24), true);
  Label(scene, "Heading", panel, At({0.5f, 1}, {0, -42}, {840, 50}), "CONTROLS", 38);
  // A fixed number of rows; their names and keys start empty for Controls to fill. Row i has the
  // same index in rowHighlights, rowNames and rowKeys, and its button reports that index to
  // OnRowClicked.
  constexpr int kSlots = 8;
  constexpr float kTop = 240, kStep = 44;
  for (int i = 0; i < kSlots; ++i) {
    Node& row = Widget(scene, "Row", panel, At({0.5f, 0.5f}, {0, kTop - kStep * float(i)}, {820, 40}));
    // Highlights start at alpha 0, invisible until the screen's component colours them.
    controls.rowHighlights.emplace_back(&Panel(row, {1, 1, 1, 0}, Sprite::RoundedBox(10)));
    controls.rowNames.emplace_back(&Label(scene, "Name", row, At({0, 0.5f}, {24, 0}, {520, 34}, {0, 0.5f}), "", 24,
                                          false, kInk, Text::Align::Left));
    ButtonScale& key = MenuButton(scene, "Key", row, At({1, 0.5f}, {-120, 0}, {220, 36}), "", kButton, 22,
                                  [self, i] { if (self) self->OnRowClicked(i); });
    // The path relies on the child names given in MenuButton.
    controls.rowKeys.emplace_back(key.GetNode().FindChild("Face/Label")->GetComponent<Text>());
  }
  // Follows from the row constants: the last row is at 240 − 44 × 7 = −68, this one at 240 − 352 −
  // 14 = −126 and the message at −174. More rows push both down towards the buttons at the panel's
  // foot.
  const float padY = kTop - kStep * kSlots - 14;
  Node& padRow = Widget(scene, "PadLookRow", panel, At({0.5f, 0.5f}, {0, padY}, {820, 48}));
  // The rows below the key list are added from top to bottom: look speed, default keys, back. Keep
  // that order, since the list identifies them by position alone.
  controls.fixedHighlights.emplace_back(&Panel(padRow, {1, 1, 1, 0}, Sprite::RoundedBox(10)));
  Label(scene, "Name", padRow, At({0, 0.5f}, {24, 0}, {400, 34}, {0, 0.5f}), "Gamepad look speed", 24, false, kInk,
        Text::Align::Left);
  // The range comes from SaveLoad, so the slider and the saved setting share the same limits.
  Slider& look = MenuSlider(scene, "PadLook", padRow, At({1, 0.5f}, {-250, 0}, {300, 22}),
                            SaveLoad::MinGamepadLookSensitivity, SaveLoad::MaxGamepadLookSensitivity);
  look.onValueChanged.Add([self](float) { if (self) self->OnPadLookChanged(); });
  controls.padLookSlider = look;
  controls.padLookText = Label(scene, "Value", padRow, At({1, 0.5f}, {-50, 0}, {80, 34}), "", 24);
  controls.messageText = Label(scene, "Message", panel, At({0.5f, 0.5f}, {0, padY - 48}, {840, 34}), "", 21, false,
                               kAccent);

  Node& restoreRow = Widget(scene, "RestoreRow", panel, At({0.5f, 0}, {-160, 52}, {320, 72}));
  controls.fixedHighlights.emplace_back(&Panel(restoreRow, {1, 1, 1, 0}, Sprite::RoundedBox(16)));
  // The inset leaves 8 units of the row uncovered on each side, where its highlight shows as a
  // frame around the button.
  MenuButton(scene, "Restore", restoreRow, Fill({8, 8}), "DEFAULT KEYS", kButton, 26,
             [self] { if (self) self->OnRestoreDefaults(); });
  Node& backRow = Widget(scene, "BackRow", panel, At({0.5f, 0}, {160, 52}, {320, 72}));
  controls.fixedHighlights.emplace_back(&Panel(backRow, {1, 1, 1, 0}, Sprite::RoundedBox(16)));
  MenuButton(scene, "Back", backRow, Fill({8, 8}), "BACK", kButton, 26, [self] { if (self) self->OnBack(); });
  Hint(scene, *node, "Up/Down  row     Enter  change key     Left/Right  look speed     Esc  back");
}

void BuildSettings(Scene& scene, Node& canvas, Ref<Controls> controls) {
  Node* node = nullptr;
  Settings& settings = Screen<Settings>(scene, "Settings", canvas, node);
  // Copied here, so BuildControls must have run already; otherwise this reference would stay
  // empty.
  settings.controls = controls;
  Ref<Settings> self(settings);
  Node& panel = Widget(scene, "Panel", *node, At({0.5f, 0.5f}, {0, 10}, {760, 620}));
  Panel(panel, kPanel, Sprite::RoundedBox(24), true);  // presses on the panel stay off the 3-D view
  Label(scene, "Heading", panel, At({0.5f, 1}, {0, -55}, {700, 60}), "SETTINGS", 44);

  // Everything in a row subtracts 40 from these values: 165 puts the first row's centre at 125.
  // The step of 90 leaves 10 units between rows 80 high.
  const float rows[] = {165, 75, -15, -105};
  const char* names[] = {"Auto-shoot", "Look sensitivity", "Aiming sensitivity", "Keys and gamepad"};
  for (int i = 0; i < 4; ++i) {
    Node& row = Widget(scene, "Row", panel, At({0.5f, 0.5f}, {0, rows[i] - 40}, {700, 80}));
    // Four rows here and the back button's row further down make indices 0 to 4, from top to
    // bottom.
    settings.rowHighlights.emplace_back(&Panel(row, {1, 1, 1, 0}, Sprite::RoundedBox(12)));
    Label(scene, "Name", row, At({0, 0.5f}, {30, 0}, {300, 40}, {0, 0.5f}), names[i], 28, false, kInk,
          Text::Align::Left);
  }
  // The controls are children of the panel, not of their row, so they repeat the row's y. Being
  // added later, they draw over the row.
  Node& toggleNode = Widget(scene, "AutoShoot", panel, At({0.5f, 0.5f}, {250, rows[0] - 40}, {64, 64}));
  Panel(toggleNode, {0.25f, 0.29f, 0.37f, 1}, Sprite::RoundedBox(12), true);
  Node& check = Widget(scene, "Check", toggleNode, Fill({12, 12}));
  Image& checkImage = Panel(check, kGreen, Sprite::RoundedBox(8));
  settings.autoShootToggle = toggleNode.AddComponent<Toggle>([&](Toggle& t) {
    t.checkmark = checkImage;
    t.onValueChanged.Add([self](bool) { if (self) self->OnAutoshootValueChanged(); });
  });
  // The slider spans x −30 to 270 and its value label 285 to 345, inside the row's right edge at
  // 350. The aiming slider below uses the same columns with a lower range.
  Slider& look = MenuSlider(scene, "LookSensitivity", panel, At({0.5f, 0.5f}, {120, rows[1] - 40}, {300, 22}), 5, 60);
  look.onValueChanged.Add([self](float) { if (self) self->OnTouchpadSensitivityChanged(); });
  settings.touchpadSensitivitySlider = look;
  Slider& aim = MenuSlider(scene, "AimingSensitivity", panel, At({0.5f, 0.5f}, {120, rows[2] - 40}, {300, 22}), 2, 30);
  aim.onValueChanged.Add([self](float) { if (self) self->OnTouchpadAimingSensitivityChanged(); });
  settings.touchpadAimingSensitivitySlider = aim;
  settings.touchpadSensitivityText =
      Label(scene, "LookValue", panel, At({0.5f, 0.5f}, {315, rows[1] - 40}, {60, 40}), "", 26);
  settings.touchpadAimingSensitivityText =
      Label(scene, "AimingValue", panel, At({0.5f, 0.5f}, {315, rows[2] - 40}, {60, 40}), "", 26);
  MenuButton(scene, "Controls", panel, At({0.5f, 0.5f}, {190, rows[3] - 40}, {250, 64}), "CONTROLS", kButton, 26,
             [self] { if (self) self->OnControls(); });

  Node& backRow = Widget(scene, "BackRow", panel, At({0.5f, 0}, {0, 70}, {320, 88}));
  settings.rowHighlights.emplace_back(&Panel(backRow, {1, 1, 1, 0}, Sprite::RoundedBox(16)));
  MenuButton(scene, "Back", backRow, Fill({10, 10}), "BACK", kButton, 30, [self] { if (self) self->OnBack(); });
  Hint(scene, *node, "Up/Down  row     Left/Right  change     Enter  switch or open     Esc  back");
}

void BuildWeaponChoose(Scene& scene, Node& canvas, const Showroom& room) {
  Node* node = nullptr;
  WeaponChoose& choose = Screen<WeaponChoose>(scene, "WeaponChoose", canvas, node);
  Ref<WeaponChoose> self(choose);
  // The screen gets the very nodes on the stand, not copies, in the order of MenuWeaponTags.
  for (Node* w : room.displayWeapons) choose.weapons.emplace_back(w);
  Node& top = Widget(scene, "Top", *node, At({0.5f, 1}, {0, -70}, {640, 80}));
  // Neither this panel nor the bar below catches the pointer, so drags across them still turn the
  // weapon.
  Panel(top, kPanel, Sprite::RoundedBox(20));
  Label(scene, "Heading", top, Fill(), "CHOOSE YOUR WEAPON", 38);

  Node& bar = Widget(scene, "Bar", *node, At({0.5f, 0}, {0, 150}, {560, 96}));
  Panel(bar, kPanel, Sprite::RoundedBox(20));
  // The inset keeps the name off the arrow buttons, which reach 50 + 38 = 88 units in from each
  // end.
  choose.infoText = Label(scene, "Name", bar, Fill({90, 0}), "", 42);
  MenuButton(scene, "Previous", bar, At({0, 0.5f}, {50, 0}, {76, 76}), "<", kButton, 40,
             [self] { if (self) self->OnPrevious(); });
  MenuButton(scene, "Next", bar, At({1, 0.5f}, {-50, 0}, {76, 76}), ">", kButton, 40,
             [self] { if (self) self->OnNext(); });
  MenuButton(scene, "Back", *node, At({0, 0}, {150, 150}, {220, 76}), "BACK", kButton, 30,
             [self] { if (self) self->OnBack(); });
  MenuButton(scene, "Play", *node, At({1, 0}, {-170, 150}, {260, 86}), "CONTINUE", kAccent, 32,
             [self] { if (self) self->OnPlay(); });
  Hint(scene, *node, "Left/Right  choose     drag  turn     Enter  continue     Esc  back");
}

void BuildLocationChoose(Scene& scene, Node& canvas) {
  Node* node = nullptr;
  LocationChoose& choose = Screen<LocationChoose>(scene, "LocationChoose", canvas, node);
  Ref<LocationChoose> self(choose);
  choose.locations = MenuLocations();
  Node& backdrop = Widget(scene, "Backdrop", *node, Fill());
  Panel(backdrop, {0.03f, 0.04f, 0.06f, 0.55f}, Sprite::Box());
  Label(scene, "Heading", *node, At({0.5f, 1}, {0, -70}, {700, 70}), "CHOOSE LOCATION", 44);

  Node& card = Widget(scene, "Card", *node, At({0.5f, 0.5f}, {0, 20}, {640, 440}));
  Panel(card, kPanel, Sprite::RoundedBox(24), true);
  Node& picture = Widget(scene, "Picture", card, At({0.5f, 1}, {0, -150}, {580, 260}));
  choose.locationImage = Panel(picture, Color::White());
  // A child of the picture, so it is drawn over its lower left part.
  choose.locationNameText = Label(scene, "Name", picture, At({0, 0}, {24, 34}, {520, 56}, {0, 0.5f}), "", 46, true,
                                  kInk, Text::Align::Left);
  choose.locationInfoText = Label(scene, "Info", card, At({0.5f, 0}, {0, 80}, {580, 120}), "", 22, false, kMuted);
  // The arrows stand outside the card: its edge is at 320, theirs at 350.
  MenuButton(scene, "Previous", *node, At({0.5f, 0.5f}, {-390, 20}, {80, 80}), "<", kButton, 40,
             [self] { if (self) self->OnPrevious(); });
  MenuButton(scene, "Next", *node, At({0.5f, 0.5f}, {390, 20}, {80, 80}), ">", kButton, 40,
             [self] { if (self) self->OnNext(); });
  MenuButton(scene, "Back", *node, At({0, 0}, {150, 110}, {220, 76}), "BACK", kButton, 30,
             [self] { if (self) self->OnBack(); });
  MenuButton(scene, "Play", *node, At({1, 0}, {-170, 110}, {260, 86}), "PLAY", kAccent, 36,
             [self] { if (self) self->OnPlay(); });
  Hint(scene, *node, "Left/Right  choose     Enter  play     Esc  back");
}

void BuildDownloading(Scene& scene, Node& canvas) {
  Node* node = nullptr;
  Downloading& loading = Screen<Downloading>(scene, "Downloading", canvas, node);
  Node& backdrop = Widget(scene, "Backdrop", *node, Fill());
  // Opaque and catching, so the screens underneath can be neither seen nor pressed while loading.
  Panel(backdrop, {0.04f, 0.05f, 0.08f, 1}, Sprite::Box(), true);
  Label(scene, "Heading", *node, At({0.5f, 0.5f}, {0, 90}, {700, 80}), "LOADING", 56);
  // The range is 0 to 100, so the bar's value is a percentage like the text below it.
  Slider& bar = MenuSlider(scene, "Progress", *node, At({0.5f, 0.5f}, {0, -10}, {640, 26}), 0, 100);
  bar.GetNode().GetComponent<Image>()->raycastTarget = false;  // a readout, not a control
  // Without the knob the slider reads as a progress bar.
  if (Node* handle = bar.GetNode().FindChild("Handle")) handle->SetActive(false);
  loading.progressBar = bar;
  loading.progressText = Label(scene, "Percent", *node, At({0.5f, 0.5f}, {0, -70}, {300, 50}), "0%", 34);
  Label(scene, "Tip", *node, At({0.5f, 0}, {0, 60}, {1000, 40}),
        "Tip: the danger zone shrinks. Keep moving and stay inside it.", 22, false, kMuted);
}

Node& BuildNoConnection(Scene& scene, Node& canvas) {
  Node& n = Widget(scene, "NoConnection", canvas, Fill());
  // Covers the whole canvas and catches the pointer, which blocks the menu while the notice is up.
  Panel(n, {0.02f, 0.02f, 0.04f, 0.92f}, Sprite::Box(), true);
  Label(scene, "Heading", n, At({0.5f, 0.5f}, {0, 40}, {900, 70}), "NO CONNECTION", 52, true, kAccent);
  Label(scene, "Body", n, At({0.5f, 0.5f}, {0, -40}, {900, 80}),
        "Check your internet connection.\nThe game goes on as soon as it is back.", 26, false, kInk);
  // Starts hidden; GameMenu receives this node as its UI.
  n.SetActive(false);
  return n;
}

Node& BuildAdOffer(Scene& scene, Node& canvas, Ref<ButtonScale>& button) {
  Node& holder = Widget(scene, "AdOffer", canvas, Fill());
  // The empty callback is deliberate: the button goes to DisView at the end of BuildMenu, through
  // the reference filled here.
  button = MenuButton(scene, "WatchAd", holder, At({1, 0}, {-180, 70}, {300, 70}), "WATCH AD", kGreen, 28, [] {});
  return holder;
}

}  // namespace

void BuildMenu(Scene& scene) {
  Showroom room = BuildShowroom(scene);
  BuildMenuPlayer(scene);
  BuildCamera(scene, *room.stand);

  Node& sound = scene.CreateNode("MenuSound");
  AudioSource& click = sound.AddComponent<AudioSource>([](AudioSource& s) {
    s.clip = Sounds::Shared().click;
    // Lets the click sound even when game time stands still.
    s.ignoreTimeScale = true;
  });
  sound.AddComponent<MenuSoundManager>([&](MenuSoundManager& m) { m.clickSource = click; });

  Node& canvas = scene.CreateNode("MenuCanvas");
  canvas.layer = Layers::UI;
  canvas.AddComponent<Canvas>([](Canvas& c) {
    // Sizes in this file are in units of a canvas 720 high. On a 2400 × 1080 screen the scale is
    // 1.5 and the canvas 1600 × 720, so extra width spreads the edge-anchored widgets apart and
    // nothing shrinks.
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 1;  // phones are wider, not taller: keep the heights
  });
  Ref<ButtonScale> adButton;
  // Made on the canvas first, then moved under the title screen by BuildTitle.
  Node& adOffer = BuildAdOffer(scene, canvas, adButton);
  BuildTitle(scene, canvas, adOffer);
  Ref<Controls> controls;
  BuildControls(scene, canvas, controls);
  BuildSettings(scene, canvas, controls);
  BuildWeaponChoose(scene, canvas, room);
  BuildLocationChoose(scene, canvas);
  BuildDownloading(scene, canvas);
  // Created after the screens, so as a later sibling it is drawn over them.
  Node& offline = BuildNoConnection(scene, canvas);
  // Last: it wires the screens below it (each starts hidden and subscribed).
  canvas.AddComponent<Vessik::UI::CanvasManager>();

  // A node of its own, outside the canvas: hiding the notice does not switch off the component
  // that controls it.
  Node& guard = scene.CreateNode("GameMenu");
  guard.AddComponent<GameMenu>([&](GameMenu& g) { g.UI = &offline; });

  Node& ads = scene.CreateNode("Ads");
  ads.AddComponent<intView>([](intView& v) {
    v._androidGameId = "brakka-android";
    v._iOsGameId = "brakka-ios";
  });
  // Needs adButton, which BuildAdOffer has filled by now.
  ads.AddComponent<DisView>([&](DisView& d) { d._showAdButton = adButton; });
}

}  // namespace Brakka::Scenes
