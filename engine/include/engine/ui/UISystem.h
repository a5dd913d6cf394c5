#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/input/Pointer.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Canvas;
class InputSystem;
class Node;
class World;
struct PointerEvent;

/// Turns the input state's pointers into pointer events for the widget trees of
/// the live canvases, at the platform-events stage (right after the input system).
///
/// Target: the topmost element under the pointer whose graphic catches events
/// (raycastTarget): later siblings and children are above earlier ones and their
/// parents, and a canvas with a higher sort order is above the others. Each event
/// goes to the target's nearest ancestor (itself included) with a live component
/// implementing its handler interface; every such component on that node gets it.
///
/// Per pointer and frame: a new press (enter, down), movement (enter/exit as the
/// target changes, drag while pressed), a release (up, click if released on the
/// element that takes the click of the press, end of drag; a finger also exits).
/// Presses of several fingers and mouse buttons are tracked apart, by pointer id
/// and button. A pointer that disappears without a release (the cursor got locked)
/// gets up and end of drag, no click. Handlers may change the tree freely.
/// Nothing is allocated per frame once the pointers and trees have been seen.
class UISystem final : public Module {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;
  int Order() const override { return -100; }
  void PlatformEvents() override;

  /// The topmost element that catches the pointer at `screenPoint` (pixels), or nullptr.
  Node* Raycast(Vector2 screenPoint) const;
  /// Whether the pointer was over an element that catches it when events were
  /// last dispatched (this frame). For the mouse by default.
  bool IsPointerOverUI(int pointerId = Pointer::MousePointerId) const;
  /// The element under the pointer at the last dispatch, or nullptr.
  Node* HoveredElement(int pointerId = Pointer::MousePointerId) const;

  /// The live canvases that are not inside another canvas, bottom first (the
  /// renderer draws them in this order; nested ones are drawn with their parent).
  void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;

 private:
  friend class Canvas;
  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);

  struct Hover {
    int pointerId = 0;
    std::vector<Ref<Node>> chain;  // the target, then its ancestors
    bool seen = false;
  };
  struct Press {
    int pointerId = 0;
    int button = 0;
    Ref<Node> hit;
    Ref<Node> downNode, upNode, clickNode, dragNode;
    Vector2 pressPosition;
    Vector2 lastDragPosition;
    bool dragging = false;
    bool seen = false;
  };

  Hover& HoverFor(int pointerId);
  const Hover* FindHover(int pointerId) const;
  int FindPress(int pointerId, int button) const;
  void UpdateHover(const Pointer& p, Vector2 position);
  void ExitAll(Hover& h, const Pointer* p);
  void BeginPress(const Pointer& p);
  void MovePress(Press& s, const Pointer& p);
  void EndPress(int index, const Pointer* p, bool allowClick);
  PointerEvent MakeEvent(const Pointer& p, Vector2 position, Vector2 delta, Vector2 pressPosition) const;

  World& world_;
  InputSystem& input_;
  std::vector<Canvas*> canvases_;
  uint64_t nextSerial_ = 1;
  std::vector<Hover> hovers_;
  std::vector<Press> presses_;
  std::vector<Ref<Node>> scratchChain_;
};

}  // namespace Engine
