#pragma once
// A canvas of 800 x 600 pixels fed by scripted input, and a behaviour that
// writes down every pointer event it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace UITest {
using namespace Engine;

/// Logs "<node> <event>" (with "#<id>" for fingers) into a shared list.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<PointerEvent> drags;

  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Add("begin", e); }
  void OnDrag(const PointerEvent& e) override {
    Add("drag", e);
    drags.push_back(e);
  }
  void OnEndDrag(const PointerEvent& e) override { Add("end", e); }
  void OnPointerEnter(const PointerEvent& e) override { Add("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Add("exit", e); }

 private:
  void Add(const char* what, const PointerEvent& e) {
    std::string line = GetNode().name + " " + what;
    if (e.pointerId >= 0) line += "#" + std::to_string(e.pointerId);
    log->push_back(line);
  }
};

class UIScene : public testing::Test {
 protected:
  UIScene() {
    input.SetSource(&script);
    canvasNode.AddComponent<Canvas>([](Canvas& c) { c.screenSize = {800, 600}; });
  }

  /// An element covering `screen` (pixels) when its parent starts at the canvas origin;
  /// under another element the rectangle is relative to the parent's lower-left corner.
  Node& Element(const std::string& name, Node& parent, Rect r, bool catches = true) {
    Node& n = world.ActiveScene().CreateNode(name, &parent);
    n.AddComponent<RectTransform>([&](RectTransform& t) {
      t.anchorMin = t.anchorMax = t.pivot = {0, 0};
      t.anchoredPosition = r.Min();
      t.sizeDelta = r.Size();
    });
    n.AddComponent<Image>([&](Image& i) { i.raycastTarget = catches; });
    return n;
  }
  Node& Element(const std::string& name, Rect r, bool catches = true) { return Element(name, canvasNode, r, catches); }

  Recorder& Listen(Node& n) {
    return n.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
  }

  uint64_t Next() const { return world.Time().frameCount + 1; }
  ScriptedInput::FrameScript OnNextFrame() { return script.At(Next()); }
  void Frame() { world.Step(1.0f / 60.0f); }
  /// Returns the log since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  World world;
  InputSystem& input = world.GetModule<InputSystem>();
  UISystem& ui = world.GetModule<UISystem>();
  ScriptedInput script;
  Node& canvasNode = world.ActiveScene().CreateNode("Canvas");
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace UITest
