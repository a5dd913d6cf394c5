#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

/// The rectangle of a widget, placed relative to its parent's rectangle (the
/// parent's RectTransform, or the whole canvas). Units are canvas units
/// (Canvas::ScaleFactor() pixels each).
///
/// The anchors mark two points of the parent rectangle as fractions of its size
/// (0..1, from its lower-left corner). Equal anchors pin the widget to one point;
/// with sizeDelta as its size; apart, the widget stretches with the parent, and
/// sizeDelta is what it has beyond the anchors' span. anchoredPosition places the
/// pivot (a fraction of the widget's own size, 0.5 0.5 = the centre) relative to
/// the point between the anchors that the pivot selects.
///
/// The node's local scale (x, y) and rotation then act about the pivot, on the
/// widget and everything below it. A node without a RectTransform inside a canvas
/// takes its parent's rectangle unchanged.
///
/// Everything is computed from the fields on request (cost grows with depth);
/// nothing is cached, so a change shows at once.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  /// The rectangle on screen in pixels (origin bottom-left, y up); with scale or
  /// rotation, the box around it. Empty when the node is under no canvas.
  Rect GetRect() const;
  /// The rectangle in its own units relative to the pivot: (-pivot * size, size).
  Rect GetLocalRect() const;
  Vector2 Size() const { return GetLocalRect().Size(); }
  /// The nearest canvas at or above this node, or nullptr.
  Canvas* GetCanvas() const;

  /// Screen pixels to a point relative to the pivot, in the rectangle's own units.
  /// Points outside the rectangle convert too. False (and `local` untouched) when
  /// there is no canvas or the rectangle or its scale is degenerate.
  bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;
  /// A point relative to the pivot to screen pixels; false without a canvas.
  bool LocalToScreen(Vector2 local, Vector2& screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  /// Both anchors at once; with stretch(0,0)-(1,1) and zero sizeDelta the widget fills its parent.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  void VisitFields(FieldVisitor& v) override;
  /// Anchors are kept within 0..1.
  void Validate() override;
};

/// See RectTransform::ScreenToLocal.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);

}  // namespace Engine
