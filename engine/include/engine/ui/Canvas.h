#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace Engine {

/// The root of a widget tree: the nodes below it are laid out over the whole
/// screen and drawn in tree order (a parent before its children, earlier siblings
/// before later ones). Several canvases are stacked by sortOrder; the higher one
/// is drawn on top and catches the pointer first (equal orders: the one enabled
/// later is on top). A canvas below another canvas is drawn with its parent, at
/// its place in that tree, but lays out its own children over the whole screen.
///
/// Layout is in canvas units; ScaleFactor() pixels make one unit.
class Canvas final : public Component {
 public:
  /// Pixels; zero follows the window (InputSystem::ScreenSize).
  Vector2 screenSize;
  int sortOrder = 0;
  /// Pixels per unit when no reference resolution is set.
  float scaleFactor = 1;
  /// The size in units the layout was designed for; zero turns it off. When set,
  /// the scale follows the screen: matchWidthOrHeight 0 matches the widths, 1 the
  /// heights, values between blend the two (logarithmically).
  Vector2 referenceResolution;
  float matchWidthOrHeight = 0;

  Canvas() = default;
  Canvas(const Canvas& o);

  /// The screen this canvas covers, in pixels.
  Vector2 ScreenSize() const;
  /// Pixels per canvas unit.
  float ScaleFactor() const;
  /// The canvas in units: (0, 0) to ScreenSize() / ScaleFactor().
  Rect UnitRect() const;
  /// True if `a` is drawn above `b`.
  static bool DrawsAbove(const Canvas& a, const Canvas& b);

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  uint64_t serial_ = 0;  // when it joined the UI system; breaks sort-order ties
};

}  // namespace Engine
