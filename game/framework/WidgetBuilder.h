#pragma once
// The few calls every screen builder makes to lay out its widgets: a node on the
// UI layer with its rectangle, a picture, a line of text. Scene builders (the
// HUD, the touch panels, the menu, the loot panel) each keep their own look
// (colours, sizes) and build through these, so a widget is made one way.
// Sizes and positions are in canvas units (the canvas scales them to the screen).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Engine {
class Image;
class Node;
class Scene;
}  // namespace Engine

namespace Vessik::UI {

/// Where a widget sits in its parent: its anchors (the same point for a fixed-size
/// widget, two corners for one that stretches), its pivot, its offset from the
/// anchor and its size (for a stretched one, what it adds to the parent's size).
struct WidgetPlace {
  Engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Engine::Vector2 pivot{0.5f, 0.5f};
  Engine::Vector2 position{};
  Engine::Vector2 size{100, 100};

  /// Fixed size, pinned at `anchor` of the parent with its pivot at `pivot`.
  static WidgetPlace At(Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                        Engine::Vector2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, position, size};
  }
  /// The whole parent, less `inset` on each side.
  static WidgetPlace Fill(Engine::Vector2 inset = {}) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-inset.x * 2, -inset.y * 2}};
  }
};

/// A new node under `parent` (or at the scene's root) on the UI layer, with its
/// rectangle placed as `place` says.
Engine::Node& AddWidget(Engine::Scene& scene, const char* name, Engine::Node* parent, const WidgetPlace& place);

/// A picture on `node`; it catches the pointer only when `catchesPointer`.
Engine::Image& AddPicture(Engine::Node& node, Engine::Sprite sprite, Engine::Color color, bool catchesPointer = false);

struct LabelStyle {
  float size = 20;
  Engine::Text::Align align = Engine::Text::Align::Center;
  Engine::Color color{1, 1, 1, 1};
  bool bold = false;
  bool wordWrap = false;
};

/// A line of text on `node`.
Engine::Text& AddLabel(Engine::Node& node, const std::string& text, const LabelStyle& style);

}  // namespace Vessik::UI
