/*
 * Assembles the match HUD as a tree of nodes under one canvas, using small helpers that place
 * nodes, draw pictures and labels and make buttons. BuildHud makes the canvas and an inactive
 * template holder, then runs the builders; a builder creates its nodes, hands them to a component
 * in a setup callback and stores the component's address in the shared HudRig. The radar builder
 * needs the template holder to exist, and the canvas manager goes on after the elements. The rig's
 * pointers own nothing, so they are good only while the scene keeps the nodes.
 */
#include "game/scenes/HudRig.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseButton.h"
#include "game/framework/BaseText.h"
#include "game/framework/CanvasElement.h"
#include "game/framework/WidgetBuilder.h"
#include "game/ui/hud/Downloading.h"
#include "game/ui/hud/EnemyHeadshot.h"
#include "game/ui/hud/Finish.h"
#include "game/ui/hud/Pause.h"
#include "game/ui/hud/PlayerBulletsCount.h"
#include "game/ui/hud/PlayerCrosshair.h"
#include "game/ui/hud/PlayerHP.h"
#include "game/ui/hud/PlayerHitMarker.h"
#include "game/ui/hud/Radar.h"
#include "game/ui/hud/VehicleDetection.h"
#include "game/ui/hud/WeaponChoose.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

const Color kWhite{1, 1, 1, 0.95f};
const Color kPanel{0.05f, 0.06f, 0.08f, 0.62f};
const Color kAccent{0.95f, 0.62f, 0.15f, 1};
const Color kEnemy{0.95f, 0.18f, 0.12f, 1};

/// A widget node on the UI layer pinned at `anchor` of its parent, its pivot at `pivot`.
Node& Widget(Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
             Vector2 size) {
  // WidgetPlace::At takes position and size ahead of the pivot, unlike this helper's own
  // parameters, so the order here matters.
  return Vessik::UI::AddWidget(scene, name, &parent, Vessik::UI::WidgetPlace::At(anchor, position, size, pivot));
}

Node& Centered(Scene& scene, const char* name, Node& parent, Vector2 position, Vector2 size) {
  return Widget(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

/// A node covering its parent.
Node& Fill(Scene& scene, const char* name, Node& parent) {
  return Vessik::UI::AddWidget(scene, name, &parent, Vessik::UI::WidgetPlace::Fill());
}

Image& Picture(Node& n, Sprite sprite, Color color, bool catches = false) {
  return Vessik::UI::AddPicture(n, std::move(sprite), color, catches);
}

Text& Label(Node& n, const std::string& text, float size, Text::Align align, Color color = kWhite) {
  return Vessik::UI::AddLabel(n, text, {size, align, color, true});
}

/// A button: an invisible catching rectangle with a scaled face and its caption.
Vessik::UI::BaseButton& Button(Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 position,
                               Vector2 size, const std::string& caption, Color face = kPanel) {
  Node& n = Widget(scene, name, parent, anchor, {0.5f, 0.5f}, position, size);
  // Alpha 0 keeps this rectangle unseen while it still catches the pointer. The face is made
  // without the catching flag, so the click area stays at the full `size` while the face is
  // scaled.
  Picture(n, Sprite::Box(), {1, 1, 1, 0}, true);
  Node& faceNode = Fill(scene, "Face", n);
  Image& faceImage = Picture(faceNode, Sprite::RoundedBox(14), face);
  // The caption hangs under the face, not under the button node, so it scales along with it. A 76
  // unit high button gets text of 76 * 0.42, about 32.
  Node& text = Fill(scene, "Caption", faceNode);
  Label(text, caption, size.y * 0.42f, Text::Align::Center);
  return n.AddComponent<Vessik::UI::ButtonScale>([&](Vessik::UI::ButtonScale& b) { b.target = faceImage; });
}

void Crosshair(Scene& scene, Node& canvas, HudRig& rig) {
  Node& element = Fill(scene, "Crosshair", canvas);
  Node& peaceful = Centered(scene, "Peaceful", element, {0, 0}, {5, 5});
  Image& peacefulImage = Picture(peaceful, Sprite::Circle(), kWhite);
  // A tick is centred 14 units out and 12 long, so it covers 8 to 20 units from the centre and
  // leaves a gap round the dot.
  const Vector2 ticks[] = {{0, 14}, {0, -14}, {14, 0}, {-14, 0}};
  for (Vector2 at : ticks) {
    const bool vertical = at.x == 0;
    Node& tick = Centered(scene, "Tick", peaceful, at, vertical ? Vector2{3, 12} : Vector2{12, 3});
    Picture(tick, Sprite::Box(), kWhite);
  }
  Node& enemy = Centered(scene, "Enemy", element, {0, 0}, {38, 38});
  Image& enemyImage = Picture(enemy, Sprite::Ring(3.5f), kEnemy);
  Picture(Centered(scene, "Dot", enemy, {0, 0}, {6, 6}), Sprite::Circle(), kEnemy);
  // The peaceful crosshair shows first. The dot is a child of the ring, as the ticks are of the
  // peaceful dot, so hiding the parent node hides the whole crosshair.
  enemy.SetActive(false);
  rig.crosshair = &element.AddComponent<UI::PlayerCrosshair>([&](UI::PlayerCrosshair& c) {
    c.peacefulCrosshair = peacefulImage;
    c.enemyCrosshair = enemyImage;
  });
}

void Health(Scene& scene, Node& canvas, HudRig& rig) {
  Node& element = Fill(scene, "Health", canvas);
  Node& panel = Widget(scene, "Panel", element, {0, 0}, {0, 0}, {24, 24}, {360, 44});
  Picture(panel, Sprite::RoundedBox(10), kPanel);
  // A medical cross ahead of the bar.
  Picture(Widget(scene, "CrossV", panel, {0, 0.5f}, {0.5f, 0.5f}, {24, 0}, {8, 24}), Sprite::Box(), kWhite);
  Picture(Widget(scene, "CrossH", panel, {0, 0.5f}, {0.5f, 0.5f}, {24, 0}, {24, 8}), Sprite::Box(), kWhite);
  Node& back = Widget(scene, "BarBack", panel, {0, 0.5f}, {0, 0.5f}, {46, 0}, {300, 20});
  Picture(back, Sprite::RoundedBox(5), {0, 0, 0, 0.55f});
  Node& fill = Fill(scene, "Bar", back);
  // The coloured part covers the whole back and is cut by fillAmount, so 1 shows a full bar and
  // 0.5 would show half of it.
  Image& bar = fill.AddComponent<Image>([](Image& i) {
    i.sprite = Sprite::RoundedBox(5);
    i.color = {0.3f, 0.85f, 0.35f, 1};
    i.raycastTarget = false;
    i.fillMethod = Image::FillMethod::Horizontal;
    i.fillAmount = 1;
  });
  rig.health = &element.AddComponent<UI::PlayerHP>([&](UI::PlayerHP& h) { h.healthBar = bar; });
}

void Ammunition(Scene& scene, Node& canvas, HudRig& rig, bool touch) {
  // By touch the thumbs' buttons own the bottom right: the count goes up, under
  // the pause and weapon buttons.
  const Engine::Vector2 corner = touch ? Engine::Vector2{1, 1} : Engine::Vector2{1, 0};
  // The corner serves as anchor and pivot alike, so the offset runs from the screen's corner to
  // the same corner of the panel. By touch the panel lies 110 to 174 units below the top edge.
  Node& element = Widget(scene, "Ammunition", canvas, corner, corner, touch ? Engine::Vector2{-24, -110}
                                                                              : Engine::Vector2{-24, 24},
                         {300, 64});
  Picture(element, Sprite::RoundedBox(10), kPanel);
  Node& label = Widget(scene, "Count", element, {1, 0.5f}, {1, 0.5f}, {-18, 0}, {270, 56});
  Text& text = Label(label, "", 44, Text::Align::Right);
  rig.ammunition = &element.AddComponent<UI::PlayerBulletsCount>([&](UI::PlayerBulletsCount& c) {
    c.bulletsCountText = text;
  });
}

void HitMarkers(Scene& scene, Node& canvas, HudRig& rig) {
  Node& element = Fill(scene, "HitMarkers", canvas);
  // The template turns about the screen centre; its arrow sits on its top edge.
  Node& marker = Centered(scene, "HitMarker", element, {0, 0}, {300, 300});
  Picture(marker, Sprite::Box(), {1, 1, 1, 0});
  // Anchor and pivot at the top middle put the tip 150 units from the screen centre, and turning
  // the 300 unit parent carries the arrow round on that radius.
  Node& arrow = Widget(scene, "Arrow", marker, {0.5f, 1}, {0.5f, 1}, {0, 0}, {28, 48});
  Picture(arrow, Sprite::Triangle(), {kEnemy.r, kEnemy.g, kEnemy.b, 0.85f});
  // A template, not a marker to show: it is left inactive and goes to the component as its prefab.
  marker.SetActive(false);
  rig.hitMarker =
      &element.AddComponent<UI::PlayerHitMarker>([&](UI::PlayerHitMarker& h) { h.hitMarkerPrefab = marker; });
}

void Vehicle(Scene& scene, Node& canvas, HudRig& rig) {
  Node& element = Fill(scene, "VehiclePrompt", canvas);
  // Both buttons share one place, so they are meant to show one at a time. They start inactive,
  // and the prompt component gets their nodes.
  rig.getInButton = &Button(scene, "GetIn", element, {1, 0.5f}, {-150, -40}, {240, 76}, "GET IN");
  rig.getOutButton = &Button(scene, "GetOut", element, {1, 0.5f}, {-150, -40}, {240, 76}, "GET OUT");
  rig.getInButton->GetNode().SetActive(false);
  rig.getOutButton->GetNode().SetActive(false);
  auto& prompt = element.AddComponent<UI::VehicleDetection>([&](UI::VehicleDetection& v) {
    v.getInVehichleUI = &rig.getInButton->GetNode();
    v.getOutVehicleUI = &rig.getOutButton->GetNode();
  });
  // The handlers keep a Ref instead of a raw pointer and check it at each click, so a click does
  // nothing once Get returns null. The argument tells the actions apart: 0 from the get-in button,
  // 1 from the get-out button.
  Ref<UI::VehicleDetection> self(prompt);
  rig.getInButton->onClick.Add([self] {
    if (auto* v = self.Get()) v->OnUseVehicleClick(0);
  });
  rig.getOutButton->onClick.Add([self] {
    if (auto* v = self.Get()) v->OnUseVehicleClick(1);
  });
  rig.vehicle = &prompt;
}

void Headshot(Scene& scene, Node& canvas, HudRig& rig) {
  Node& element = Fill(scene, "Headshot", canvas);
  Node& notice = Widget(scene, "Notice", element, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {520, 64});
  // Alpha 0 leaves the notice invisible at first although its node is active, so whatever shows it
  // has to raise the alpha.
  Label(notice, "HEADSHOT", 46, Text::Align::Center, {1, 0.32f, 0.2f, 0});
  auto& info = notice.AddComponent<Vessik::Core::Base>();
  rig.headshot = &element.AddComponent<UI::EnemyHeadshot>([&](UI::EnemyHeadshot& h) { h.info = info; });
}

void RadarDisc(Scene& scene, Node& canvas, Node& templates, HudRig& rig) {
  Node& element = Fill(scene, "Radar", canvas);
  constexpr float kDisc = 220;
  // The pivot is the disc's centre, so half the diameter is added to the margin: 24 + 110 = 134
  // across and down from the top left corner, which leaves 24 units clear.
  Node& disc = Widget(scene, "Disc", element, {0, 1}, {0.5f, 0.5f}, {24 + kDisc / 2, -24 - kDisc / 2}, {kDisc, kDisc});
  Image& discImage = Picture(disc, Sprite::Circle(), {0.04f, 0.09f, 0.06f, 0.6f});
  const Color line{0.55f, 0.95f, 0.6f, 0.35f};
  Picture(Fill(scene, "Edge", disc), Sprite::Ring(3), {0.55f, 0.95f, 0.6f, 0.8f});
  Picture(Centered(scene, "Half", disc, {0, 0}, {kDisc / 2, kDisc / 2}), Sprite::Ring(1.5f), line);
  Picture(Centered(scene, "AxisV", disc, {0, 0}, {1.5f, kDisc - 8}), Sprite::Box(), line);
  Picture(Centered(scene, "AxisH", disc, {0, 0}, {kDisc - 8, 1.5f}), Sprite::Box(), line);
  Picture(Centered(scene, "Player", disc, {0, 0}, {16, 20}), Sprite::Triangle(), kWhite);
  rig.radar = &element.AddComponent<UI::Radar>([&](UI::Radar& r) { r.radarImg = discImage; });

  // The icons are not switched off themselves; the inactive holder hides them. A copy placed under
  // an active parent can therefore show without being switched on.
  Node& soldier = Centered(scene, "SoldierRadarIcon", templates, {0, 0}, {14, 14});
  Picture(soldier, Sprite::Circle(), kEnemy);
  Node& zombie = Centered(scene, "ZombieRadarIcon", templates, {0, 0}, {14, 14});
  Picture(zombie, Sprite::Circle(), {0.75f, 0.95f, 0.2f, 1});
  rig.soldierRadarIcon = &soldier;
  rig.zombieRadarIcon = &zombie;
}

void ChooserButton(Scene& scene, Node& parent, Vector2 anchor, Vector2 at, int slot, bool touch,
                   std::vector<Ref<UI::WeaponChooseButton>>& out) {
  const std::string name = "Slot " + std::to_string(slot + 1);
  Node& n = Widget(scene, name.c_str(), parent, anchor, {0.5f, 0.5f}, at, {176, 100});
  Picture(n, Sprite::RoundedBox(16), kPanel, true);
  Node& icon = Centered(scene, "Icon", n, {0, 10}, {140, 58});
  Image& iconImage = Picture(icon, Sprite::Box(), kWhite);
  Node& ammo = Widget(scene, "Ammo", n, {0.5f, 0}, {0.5f, 0}, {0, 4}, {160, 28});
  Text& ammoText = Label(ammo, "", 22, Text::Align::Center);
  Node& number = Widget(scene, "Number", n, {0, 1}, {0, 1}, {10, -6}, {30, 24});
  Label(number, std::to_string(slot + 1), 18, Text::Align::TopLeft, {1, 1, 1, 0.6f});
  // One setup serves the desktop and the touch button, because it takes the WeaponChooseButton
  // that both can be passed as. Both states use the same rounded sprite, so a selected slot
  // differs by colour alone.
  auto configure = [&](UI::WeaponChooseButton& b) {
    b.spriteButton = b.spriteButtonSelected = Sprite::RoundedBox(16);
    b.colorButton = kPanel;
    b.colorButtonSelected = {kAccent.r, kAccent.g, kAccent.b, 0.85f};
    b.imageWeapon = iconImage;
    b.textInfo = ammoText;
  };
  if (touch) out.emplace_back(&n.AddComponent<UI::WeaponChooseButtonMobile>(configure));
  else out.emplace_back(&n.AddComponent<UI::WeaponChooseButton>(configure));
}

void Chooser(Scene& scene, Node& canvas, const HudRigOptions& o, HudRig& rig) {
  Node& element = Fill(scene, "WeaponChoose", canvas);
  std::vector<Ref<UI::WeaponChooseButton>> buttons;
  // Zero or a negative count becomes one slot, which also keeps the wheel's angle below from
  // dividing by zero.
  const int slots = o.chooserSlots > 0 ? o.chooserSlots : 1;
  // Slots are 188 apart and 176 wide, a gap of 12, and centred on the screen: six of them sit from
  // -470 to 470 and reach 558 to either side, within the 640 there are at 16:9.
  if (o.touch) {
    // A row above the bottom edge, clear of the health and ammunition panels.
    for (int i = 0; i < slots; ++i)
      ChooserButton(scene, element, {0.5f, 0}, {(float(i) - float(slots - 1) * 0.5f) * 188, 150}, i, true, buttons);
  } else {
    Picture(Centered(scene, "Wheel", element, {0, 0}, {600, 600}), Sprite::Ring(96), {0, 0, 0, 0.35f});
    constexpr float kRadius = 226;
    for (int i = 0; i < slots; ++i) {
      // Sine goes to x and cosine to y, so index 0 is at the top. With six slots the step is 60
      // degrees: index 1 lands at about (196, 113) and index 3 at (0, -226).
      const float a = float(i) * 6.2831853f / float(slots);  // clockwise from the top
      ChooserButton(scene, element, {0.5f, 0.5f}, {kRadius * std::sin(a), kRadius * std::cos(a)}, i, false, buttons);
    }
  }
  auto icons = o.icons ? o.icons : UI::WeaponIcons::Default();
  auto configure = [&](UI::WeaponChoose& w) {
    w.buttons = buttons;
    w.weaponIcons = icons;
  };
  if (o.touch) rig.weaponChoose = &element.AddComponent<UI::WeaponChooseMobile>(configure);
  else rig.weaponChoose = &element.AddComponent<UI::WeaponChooseDesktop>(configure);
}

// type_identity_t keeps the method pointer out of template deduction, so Screen comes from `owner`
// alone, and a pointer to a method inherited from a base class converts instead of causing a
// mismatch.
template <class Screen>
Vessik::UI::BaseButton& ScreenButton(Scene& scene, Node& screen, const char* name, float y, const char* caption,
                                     Screen& owner, void (std::type_identity_t<Screen>::*action)()) {
  auto& b = Button(scene, name, screen, {0.5f, 0.5f}, {0, y}, {320, 76}, caption);
  Ref<Screen> self(owner);
  b.onClick.Add([self, action] {
    if (Screen* s = self.Get()) (s->*action)();
  });
  return b;
}

void Screens(Scene& scene, Node& canvas, HudRig& rig) {
  Node& pause = Fill(scene, "PauseScreen", canvas);
  // Covers the screen and catches the pointer, so the HUD behind cannot be pressed while this
  // screen is up. The finish and loading screens do the same.
  Picture(pause, Sprite::Box(), {0, 0, 0, 0.62f}, true);
  Label(Centered(scene, "Title", pause, {0, 170}, {700, 90}), "PAUSED", 72, Text::Align::Center);
  auto& p = pause.AddComponent<UI::Pause>([](UI::Pause& s) { s.hideTime = 0.15f; });
  rig.resumeButton = &ScreenButton(scene, pause, "Resume", 40, "RESUME", p, &UI::Pause::OnResume);
  rig.pauseReplayButton = &ScreenButton(scene, pause, "Replay", -56, "REPLAY", p, &UI::Pause::OnReplay);
  rig.pauseHomeButton = &ScreenButton(scene, pause, "Home", -152, "HOME", p, &UI::Pause::OnLoadHome);
  rig.pause = &p;

  Node& finish = Fill(scene, "FinishScreen", canvas);
  Picture(finish, Sprite::Box(), {0.18f, 0.02f, 0.02f, 0.7f}, true);
  Label(Centered(scene, "Title", finish, {0, 150}, {900, 90}), "MATCH OVER", 72, Text::Align::Center);
  auto& f = finish.AddComponent<UI::Finish>([](UI::Finish& s) { s.showTime = 0.3f; });
  rig.finishReplayButton = &ScreenButton(scene, finish, "Replay", 0, "REPLAY", f, &UI::Finish::OnReplay);
  rig.finishHomeButton = &ScreenButton(scene, finish, "Home", -96, "HOME", f, &UI::Finish::OnLoadHome);
  rig.finish = &f;

  Node& loading = Fill(scene, "LoadingScreen", canvas);
  Picture(loading, Sprite::Box(), {0.05f, 0.06f, 0.08f, 1}, true);
  Label(Centered(scene, "Title", loading, {0, 90}, {700, 80}), "LOADING", 56, Text::Align::Center);
  constexpr float kBar = 550;
  // kBar sets both the drawn width and the progressWidth given to the component, so the two stay
  // equal when the bar is resized.
  Node& back = Centered(scene, "BarBack", loading, {0, -20}, {kBar, 18});
  Picture(back, Sprite::RoundedBox(6), {1, 1, 1, 0.15f});
  Node& fill = Fill(scene, "Bar", back);
  Image& bar = fill.AddComponent<Image>([](Image& i) {
    i.sprite = Sprite::RoundedBox(6);
    i.color = kAccent;
    i.raycastTarget = false;
    i.fillMethod = Image::FillMethod::Horizontal;
    i.fillAmount = 0;
  });
  // Anchored to the left end of the bar with a centred pivot: an x of 0 puts the percentage over
  // the start and an x of kBar over the end, 36 units above the bar's middle.
  Node& holder = Widget(scene, "ProgressHolder", back, {0, 0.5f}, {0.5f, 0.5f}, {0, 36}, {120, 40});
  auto& holderBase = holder.AddComponent<Vessik::Core::Base>();
  Node& label = Fill(scene, "Progress", holder);
  Label(label, "0%", 30, Text::Align::Center);
  auto& labelText = label.AddComponent<Vessik::UI::BaseText>();
  rig.downloading = &loading.AddComponent<UI::Downloading>([&](UI::Downloading& d) {
    d.progressWidth = kBar;
    d.foreground = bar;
    d.progressTextHolder = holderBase;
    d.progressText = labelText;
  });
}

}  // namespace

HudRig BuildHud(Scene& scene, const HudRigOptions& o) {
  HudRig rig;
  Node& canvas = scene.CreateNode("HUD");
  canvas.layer = Layers::UI;
  // Matching the height alone keeps the canvas 720 units tall: at 2400 x 1080 the scale is 1.5 and
  // the width becomes 1600 units.
  canvas.AddComponent<Canvas>([](Canvas& c) {
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 1;
  });
  rig.canvas = &canvas;
  // Made before RadarDisc, which parents its icons here. Being inactive, it hides the templates
  // put under it.
  Node& templates = scene.CreateNode("Templates", &canvas);
  templates.layer = Layers::UI;
  templates.SetActive(false);

  RadarDisc(scene, canvas, templates, rig);
  Health(scene, canvas, rig);
  Ammunition(scene, canvas, rig, o.touch);
  Crosshair(scene, canvas, rig);
  HitMarkers(scene, canvas, rig);
  Headshot(scene, canvas, rig);
  Vehicle(scene, canvas, rig);
  Chooser(scene, canvas, o, rig);
  Screens(scene, canvas, rig);
  // Last: it wires the elements that exist when it is made.
  canvas.AddComponent<Vessik::UI::CanvasManager>();
  return rig;
}

}  // namespace Brakka::Scenes
