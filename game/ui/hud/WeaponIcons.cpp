/*
 * Holds the built-in weapon silhouettes and draws them as child images of a frame image. A lookup
 * by tag gives a pointer into the shared table, and ShowWeaponIcon turns that icon's parts into
 * nodes, one per shape. The nodes stay under the frame between calls and are found again by name,
 * so changing icons creates nodes only when the new one has more parts than any shown there
 * before.
 */
#include "game/ui/hud/WeaponIcons.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Brakka::UI {

using Engine::Rect;
using Engine::Sprite;

// A linear search with exact, case-sensitive comparison. The result points into weaponIconInfos,
// so it holds only while the table lives and its vector is not changed.
const WeaponIcon* WeaponIcons::GetIconByObjectTag(std::string_view tag) const {
  for (const WeaponIconInfo& info : weaponIconInfos)
    if (info.objectTag == tag) return &info.weaponIcon;
  return nullptr;
}

namespace {

IconPart Part(float x0, float y0, float x1, float y1, float corner = 0) {
  return {Rect::MinMax({x0, y0}, {x1, y1}), corner > 0 ? Sprite::RoundedBox(corner) : Sprite::Box()};
}

// Each part is given as left, bottom, right, top and an optional corner radius. The third one here
// runs from 0.62 to 0.98 across and 0.54 to 0.62 up: a thin bar 36% of the frame wide and 8% high.
WeaponIcon Rifle() {
  return {{Part(0.02f, 0.30f, 0.20f, 0.62f, 3), Part(0.18f, 0.46f, 0.64f, 0.68f, 2), Part(0.62f, 0.54f, 0.98f, 0.62f),
           Part(0.42f, 0.10f, 0.52f, 0.48f, 2), Part(0.26f, 0.16f, 0.33f, 0.48f, 2), Part(0.36f, 0.68f, 0.52f, 0.78f)}};
}

WeaponIcon Pistol() {
  return {{Part(0.22f, 0.56f, 0.80f, 0.82f, 3), Part(0.24f, 0.08f, 0.42f, 0.58f, 4), Part(0.42f, 0.42f, 0.54f, 0.50f),
           Part(0.76f, 0.60f, 0.84f, 0.72f)}};
}

WeaponIcon Shotgun() {
  return {{Part(0.02f, 0.34f, 0.26f, 0.62f, 3), Part(0.24f, 0.48f, 0.50f, 0.68f, 2), Part(0.48f, 0.56f, 0.99f, 0.66f),
           Part(0.56f, 0.40f, 0.78f, 0.54f, 3), Part(0.30f, 0.20f, 0.37f, 0.50f, 2)}};
}

WeaponIcon Smg() {
  return {{Part(0.06f, 0.52f, 0.22f, 0.62f), Part(0.20f, 0.44f, 0.70f, 0.70f, 3), Part(0.68f, 0.54f, 0.90f, 0.62f),
           Part(0.46f, 0.04f, 0.55f, 0.46f, 2), Part(0.26f, 0.18f, 0.34f, 0.46f, 2)}};
}

}  // namespace

std::shared_ptr<const WeaponIcons> WeaponIcons::Default() {
  // Built on the first call and kept until the program ends; each caller gets the same table.
  static const auto table = std::make_shared<const WeaponIcons>(WeaponIcons{
      {{Rifle(), "Rifle"}, {Pistol(), "Pistol"}, {Shotgun(), "Shotgun"}, {Smg(), "SMG"}}});
  return table;
}

void ShowWeaponIcon(Engine::Image& image, const WeaponIcon* icon) {
  Engine::Node& frame = image.GetNode();
  image.color.a = 0;
  const size_t count = icon ? icon->parts.size() : 0;
  std::vector<Engine::Node*> parts;
  // Only children with this name count as parts, so other children of the frame are left alone.
  for (Engine::Node* child : frame.Children())
    if (child->name == "IconPart") parts.push_back(child);
  while (parts.size() < count) {
    Engine::Node& n = frame.GetScene().CreateNode("IconPart", &frame);
    n.layer = frame.layer;
    n.AddComponent<Engine::RectTransform>([](Engine::RectTransform& t) { t.sizeDelta = {0, 0}; });
    // The parts must not catch the pointer, or they would cover the button they are drawn on.
    n.AddComponent<Engine::Image>([](Engine::Image& i) { i.raycastTarget = false; });
    parts.push_back(&n);
  }
  // The frame's alpha has just been set to 0, but its red, green and blue are untouched and still
  // carry the tint.
  Engine::Color tint = image.color;
  tint.a = 1;
  // After a six-part Rifle, a four-part Pistol fills children 0 to 3 and hides 4 and 5. With a
  // null icon count is 0, so each child is hidden and icon is never read.
  for (size_t i = 0; i < parts.size(); ++i) {
    Engine::Node& n = *parts[i];
    const bool used = i < count;
    n.SetActive(used);
    if (!used) continue;
    const IconPart& part = icon->parts[i];
    auto* rect = n.GetComponent<Engine::RectTransform>();
    // The anchors are the part's corners as fractions of the frame; with zero size and offset the
    // shape fills exactly that box and follows the frame when it is resized.
    rect->SetAnchors(part.box.Min(), part.box.Max());
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    auto* img = n.GetComponent<Engine::Image>();
    img->sprite = part.sprite;
    img->color = tint;
  }
}

}  // namespace Brakka::UI
