/*
 * Builds the loot HUD as a tree of nodes under one canvas and returns pointers to the pieces that
 * other code drives. Small helpers make the pictures, labels and weapon slots; BuildLootHud places
 * them, then connects button clicks to the slots and the weapon manager. Order matters where
 * pieces refer to each other: the list's Demo is made before the slots and receives them
 * afterwards, and the slots learn of each other once both exist. Panels that appear on demand are
 * built complete and then switched off.
 */
#include "game/ui/hud/loot/LootHud.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/WidgetBuilder.h"
#include "game/input/TouchMode.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/WeaponManager.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka::UI {

using Engine::Color;
using Engine::Node;
using Engine::Vector2;

namespace {

const Color kPanel{0.06f, 0.07f, 0.08f, 0.62f};
const Color kLabel{0.95f, 0.95f, 0.92f, 1};

// The same point serves as the widget's anchor and as the last argument of At, so a caller places
// a widget by naming one point, such as {1, 0.5f} for the middle of the right side.
Node& Widget(Engine::Scene& scene, const char* name, Node* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  return Vessik::UI::AddWidget(scene, name, parent, Vessik::UI::WidgetPlace::At(anchor, position, size, anchor));
}

Engine::Image& Picture(Node& n, Engine::Sprite sprite, Color color, bool catchesPointer) {
  return Vessik::UI::AddPicture(n, std::move(sprite), color, catchesPointer);
}

Engine::Text& Label(Node& n, const std::string& text, float size, Engine::Text::Align align, bool bold = false) {
  return Vessik::UI::AddLabel(n, text, {size, align, kLabel, bold});
}

Node& TextWidget(Engine::Scene& scene, const char* name, Node& parent, Vector2 anchor, Vector2 position, Vector2 size,
                 const std::string& text, float fontSize, Engine::Text::Align align, bool bold = false) {
  Node& n = Widget(scene, name, &parent, anchor, position, size);
  Label(n, text, fontSize, align, bold);
  return n;
}

// Makes one weapon slot and hands back two things: the GunManager as the result and the Button
// through the reference, so that the caller can attach its click. A null player is passed on as it
// is.
GunManager& Slot(Engine::Scene& scene, Node& canvas, const char* name, const char* key, float x, WeaponManager& manager,
                 PlayerBehaviour* player, Engine::Button*& button) {
  Node& slot = Widget(scene, name, &canvas, {0.5f, 0}, {x, 24}, {190, 66});
  Picture(slot, Engine::Sprite::RoundedBox(10), kPanel, true);
  // The first child is the icon and the second the caption: the slot finds them by place.
  Node& icon = Widget(scene, "Icon", &slot, {0.5f, 0.5f}, {0, 10}, {80, 25});
  Picture(icon, Engine::Sprite::RoundedBox(5), {0.82f, 0.82f, 0.76f, 1}, false);
  TextWidget(scene, "Caption", slot, {0.5f, 0}, {0, 4}, {180, 20}, "", 15, Engine::Text::Align::Bottom);
  // Added after the icon and the caption on purpose: inserted earlier, it would shift the places
  // by which the slot finds them.
  TextWidget(scene, "Key", slot, {0, 1}, {8, -4}, {20, 20}, key, 14, Engine::Text::Align::TopLeft, true);
  button = &slot.AddComponent<Engine::Button>();
  return slot.AddComponent<GunManager>([&](GunManager& g) {
    g.weaponManager = manager;
    g.playerBehaviour = player;
  });
}

}  // namespace

LootHud BuildLootHud(Engine::Scene& scene, WeaponManager& manager, PlayerBehaviour* player, Vector2 screenSize) {
  LootHud hud;
  Node& canvas = scene.CreateNode("LootHUD");
  canvas.layer = Engine::Layers::UI;
  canvas.AddComponent<Engine::Canvas>([&](Engine::Canvas& c) {
    c.screenSize = screenSize;
    c.sortOrder = 5;
    // Laid out for 1280 x 720 and scaled with the screen, so small windows and
    // phones keep the same arrangement.
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 0.5f;
  });
  hud.canvas = &canvas;

  // The hint over the top of the screen.
  Node& hint = Widget(scene, "top-bg", &canvas, {0.5f, 1}, {0, -18}, {560, 40});
  Picture(hint, Engine::Sprite::RoundedBox(8), kPanel, false);
  TextWidget(scene, "Hint", hint, {0.5f, 0.5f}, {0, 0}, {540, 30}, "Loot here: take it from the list (click, or E)", 18,
             Engine::Text::Align::Center);
  // Starts hidden; hud.hint is the handle for showing it.
  hint.SetActive(false);
  hud.hint = &hint;

  // The list on the right, and its entry template.
  Node& list = Widget(scene, "LootUI", &canvas, {1, 0.5f}, {-20, 80}, {330, 220});
  // The template lives inside the list itself, so it is a child of the list even while no loot is
  // shown.
  Node& entry = Widget(scene, "LootEntry", &list, {0.5f, 1}, {0, 0}, {330, 62});
  Picture(entry, Engine::Sprite::RoundedBox(8), Demo::ReplaceColor, true);
  Node& entryIcon = Widget(scene, "Icon", &entry, {0, 0.5f}, {10, 0}, {64, 26});
  Picture(entryIcon, Engine::Sprite::RoundedBox(5), {0.2f, 0.2f, 0.22f, 1}, false);
  Engine::Text& name =
      Label(Widget(scene, "Name", &entry, {0, 1}, {84, -6}, {236, 26}), "", 19, Engine::Text::Align::TopLeft, true);
  Engine::Text& description =
      Label(Widget(scene, "Description", &entry, {0, 0}, {84, 6}, {236, 22}), "", 14, Engine::Text::Align::BottomLeft);
  // Label gives its text the light kLabel colour; these two are recoloured nearly black for the
  // entry's own background.
  name.color = description.color = {0.08f, 0.08f, 0.1f, 1};
  entry.AddComponent<Engine::Button>();
  // Only a pattern for entries, so it must not show up as an entry itself.
  entry.SetActive(false);
  hud.entryTemplate = &entry;
  hud.list = &list;
  hud.demo = &list.AddComponent<Demo>([&](Demo& d) {
    d.weaponManager = manager;
    d.buttonTemplate = entry;
  });
  // Only the Demo component is disabled; the list's node stays active.
  hud.demo->SetEnabled(false);

  // The two weapon slots at the bottom.
  hud.gun1 = &Slot(scene, canvas, "Gun1", "1", -102, manager, player, hud.gun1Button);
  // The slots are 190 wide with centres at -102 and 102, so they cover -197 to -7 and 7 to 197 and
  // leave a gap of 14 in the middle.
  hud.gun2 = &Slot(scene, canvas, "Gun2", "2", 102, manager, player, hud.gun2Button);
  // Each slot gets both pointers, its own included, which is possible only now that both exist.
  for (GunManager* g : {hud.gun1, hud.gun2}) {
    g->Gun1 = hud.gun1;
    g->Gun2 = hud.gun2;
  }
  // Demo was created before the slots, so its references to their nodes are filled in here.
  hud.demo->gun1 = hud.gun1->GetNode();
  hud.demo->gun2 = hud.gun2->GetNode();
  // The click handlers keep Refs and look them up on each click, so a click after a slot is gone
  // does nothing instead of using a stale pointer.
  Engine::Ref<GunManager> first(hud.gun1), second(hud.gun2);
  hud.gun1Button->onClick.Add([first] {
    if (GunManager* g = first.Get()) g->Gun();
  });
  // The second slot's button calls GunTwo, not Gun: the two slots act differently on a click.
  hud.gun2Button->onClick.Add([second] {
    if (GunManager* g = second.Get()) g->GunTwo();
  });
  // Empty slots are hidden until a weapon comes in.
  hud.gun1->GetNode().SetActive(false);
  hud.gun2->GetNode().SetActive(false);

  // Counters at the right, above the ammunition count (below it by touch, where
  // the thumbs' buttons own the bottom right): grenades, medical kits (a button).
  const bool touch = TouchMode::IsActive();
  // The touch mode is read once, while building; a later change of mode does not move the
  // counters.
  const Engine::Vector2 corner = touch ? Engine::Vector2{1, 1} : Engine::Vector2{1, 0};
  // Measured from the chosen corner: 190 down from the top by touch, 100 up from the bottom
  // otherwise.
  const float counterY = touch ? -190 : 100;
  Node& grenades = Widget(scene, "GrenadeCounter", &canvas, corner, {-146, counterY}, {110, 66});
  Picture(grenades, Engine::Sprite::RoundedBox(10), kPanel, false);
  Picture(Widget(scene, "Icon", &grenades, {0, 0.5f}, {16, 0}, {30, 30}), Engine::Sprite::Circle(),
          {0.35f, 0.5f, 0.25f, 1}, false);
  hud.grenadeCount = &Label(Widget(scene, "Count", &grenades, {1, 0.5f}, {-12, 0}, {46, 40}), "0", 26,
                            Engine::Text::Align::Center, true);

  // Sits 122 to the right of the grenade counter, which is 110 wide, so 12 units remain between
  // them. Unlike that one, its panel catches the pointer, because it carries a button.
  Node& kits = Widget(scene, "MKCounter", &canvas, corner, {-24, counterY}, {110, 66});
  Picture(kits, Engine::Sprite::RoundedBox(10), kPanel, true);
  Node& kitIcon = Widget(scene, "Icon", &kits, {0, 0.5f}, {16, 0}, {30, 30});
  Picture(kitIcon, Engine::Sprite::RoundedBox(4), {0.95f, 0.95f, 0.95f, 1}, false);
  // The cross is two bars, 8 by 22 and 22 by 8, centred on the same point of the white box.
  Picture(Widget(scene, "CrossV", &kitIcon, {0.5f, 0.5f}, {0, 0}, {8, 22}), Engine::Sprite::Box(),
          {0.85f, 0.12f, 0.12f, 1}, false);
  Picture(Widget(scene, "CrossH", &kitIcon, {0.5f, 0.5f}, {0, 0}, {22, 8}), Engine::Sprite::Box(),
          {0.85f, 0.12f, 0.12f, 1}, false);
  hud.kitCount =
      &Label(Widget(scene, "Count", &kits, {1, 0.5f}, {-12, 0}, {46, 40}), "0", 26, Engine::Text::Align::Center, true);
  hud.kitButton = &kits.AddComponent<Engine::Button>();

  // The medical kit in use, over the slots.
  Node& use = Widget(scene, "HKUI", &canvas, {0.5f, 0}, {0, 104}, {330, 46});
  Picture(use, Engine::Sprite::RoundedBox(8), kPanel, false);
  TextWidget(scene, "Label", use, {0, 0.5f}, {100, 0}, {200, 30}, "Using medical kit...", 17,
             Engine::Text::Align::Center);
  Node& cancel = Widget(scene, "Cancel", &use, {1, 0.5f}, {-50, 0}, {84, 32});
  // Within this panel only the cancel button catches the pointer; the panel behind it lets clicks
  // through.
  Picture(cancel, Engine::Sprite::RoundedBox(6), {0.75f, 0.2f, 0.18f, 0.95f}, true);
  TextWidget(scene, "Label", cancel, {0.5f, 0.5f}, {0, 0}, {80, 28}, "Cancel", 16, Engine::Text::Align::Center, true);
  hud.kitCancelButton = &cancel.AddComponent<Engine::Button>();
  use.SetActive(false);
  hud.kitUse = &use;

  // Looked up on each click like the slots above, so the buttons do nothing once the manager is
  // gone.
  Engine::Ref<WeaponManager> handler(&manager);
  hud.kitButton->onClick.Add([handler] {
    if (WeaponManager* m = handler.Get()) m->onMK();
  });
  hud.kitCancelButton->onClick.Add([handler] {
    if (WeaponManager* m = handler.Get()) m->onMKCancel();
  });
  // The manager is connected to the new widgets last. Building a second HUD for the same manager
  // would redirect these three fields to the newer one.
  manager.GrenadeCountText = hud.grenadeCount;
  manager.MKCountText = hud.kitCount;
  manager.HKUI = use;
  // The struct holds plain pointers to nodes and components of the scene and owns none of them;
  // they are good only while those nodes exist.
  return hud;
}

}  // namespace Brakka::UI
