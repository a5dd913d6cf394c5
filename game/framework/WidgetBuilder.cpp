/*
 * Builds a widget in steps: AddWidget makes the node and its rectangle, then AddPicture or
 * AddLabel puts content on it. Each returns a reference to what it added, so the caller can adjust
 * it further.
 */
#include "game/framework/WidgetBuilder.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Vessik::UI {

Engine::Node& AddWidget(Engine::Scene& scene, const char* name, Engine::Node* parent, const WidgetPlace& place) {
  Engine::Node& n = scene.CreateNode(name, parent);
  n.layer = Engine::Layers::UI;
  n.AddComponent<Engine::RectTransform>([&](Engine::RectTransform& t) {
    t.SetAnchors(place.anchorMin, place.anchorMax);
    t.pivot = place.pivot;
    t.anchoredPosition = place.position;
    // With anchors at opposite corners this is added to the parent's size: Fill({10, 5}) gives
    // (-20, -10), so a 400 by 300 parent holds a 380 by 290 widget.
    t.sizeDelta = place.size;
  });
  return n;
}

Engine::Image& AddPicture(Engine::Node& node, Engine::Sprite sprite, Engine::Color color, bool catchesPointer) {
  return node.AddComponent<Engine::Image>([&](Engine::Image& i) {
    i.sprite = std::move(sprite);
    i.color = color;
    i.raycastTarget = catchesPointer;
  });
}

Engine::Text& AddLabel(Engine::Node& node, const std::string& text, const LabelStyle& style) {
  return node.AddComponent<Engine::Text>([&](Engine::Text& t) {
    t.text = text;
    t.fontSize = style.size;
    t.alignment = style.align;
    t.color = style.color;
    t.wordWrap = style.wordWrap;
    // Without bold, the label keeps Text's default font.
    if (style.bold) t.font = "DejaVuSans-Bold";
  });
}

}  // namespace Vessik::UI
