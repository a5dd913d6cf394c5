#pragma once
// Interfaces a component implements to hear pointer events (see UISystem). A
// component gets them while it is live, on the element the event is aimed at or
// on its nearest ancestor that implements the interface.
#include "engine/ui/PointerEvent.h"

namespace Engine {

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEvent& e) = 0;
 protected:
  ~IPointerDownHandler() = default;
};

/// Goes to the element that was pressed, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEvent& e) = 0;
 protected:
  ~IPointerUpHandler() = default;
};

/// Pressed and released on the same element.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEvent& e) = 0;
 protected:
  ~IPointerClickHandler() = default;
};

/// Once per press, just before its first drag event.
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
 protected:
  ~IBeginDragHandler() = default;
};

/// Every frame the pressed pointer moves; stays with the element the press
/// began on, wherever the pointer goes.
class IDragHandler {
 public:
  virtual void OnDrag(const PointerEvent& e) = 0;
 protected:
  ~IDragHandler() = default;
};

/// When a press that dragged ends.
class IEndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEvent& e) = 0;
 protected:
  ~IEndDragHandler() = default;
};

/// The pointer came over this element or one of its children. A finger enters
/// when it touches and exits when it lifts; the mouse whenever it moves across.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEvent& e) = 0;
 protected:
  ~IPointerExitHandler() = default;
};

}  // namespace Engine
