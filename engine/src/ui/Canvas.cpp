/*
 * Works out how big a canvas is in its own units and which canvas lies on top, and keeps the UI
 * system informed as canvases are enabled and disabled. UnitRect divides ScreenSize by
 * ScaleFactor, which itself uses ScreenSize when a reference resolution is set.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"

namespace Engine {

// serial_ is not copied, so a copy does not take over the original's place among canvases of equal
// sortOrder.
Canvas::Canvas(const Canvas& o)
    : Component(o),
      screenSize(o.screenSize),
      sortOrder(o.sortOrder),
      scaleFactor(o.scaleFactor),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight) {}

Vector2 Canvas::ScreenSize() const {
  if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
  return GetWorld().GetModule<InputSystem>().ScreenSize();
}

float Canvas::ScaleFactor() const {
  if (referenceResolution.x > 0 && referenceResolution.y > 0) {
    const Vector2 screen = ScreenSize();
    const float w = std::log(screen.x / referenceResolution.x);
    const float h = std::log(screen.y / referenceResolution.y);
    // Blends the logarithms, so doubling and halving cancel out: a width ratio of 2 and a height
    // ratio of 0.5 at a match of 0.5 give 1.
    return std::exp(w + (h - w) * Clamp01(matchWidthOrHeight));
  }
  return scaleFactor;
}

Rect Canvas::UnitRect() const {
  const Vector2 units = ScreenSize() / ScaleFactor();
  return {0, 0, units.x, units.y};
}

bool Canvas::DrawsAbove(const Canvas& a, const Canvas& b) {
  return a.sortOrder != b.sortOrder ? a.sortOrder > b.sortOrder : a.serial_ > b.serial_;
}

void Canvas::VisitFields(FieldVisitor& v) {
  v("screenSize", screenSize);
  v("sortOrder", sortOrder);
  v("scaleFactor", scaleFactor);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Validate() {
  // Written as a negation so that NaN is caught too.
  if (!(scaleFactor > 0)) {
    Log::Error("Canvas: scaleFactor of '" + GetNode().name + "' must be above 0; it is set to 1.");
    scaleFactor = 1;
  }
  if (screenSize.x < 0 || screenSize.y < 0) {
    Log::Error("Canvas: screenSize of '" + GetNode().name +
               "' cannot be negative; it is set to zero, which follows the window.");
    screenSize = {};
  }
  matchWidthOrHeight = Clamp01(matchWidthOrHeight);
}

void Canvas::OnEnable() { GetWorld().GetModule<UISystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
  // The UI system may not be there any more; then there is nothing to leave.
  if (UISystem* ui = GetWorld().FindModule<UISystem>()) ui->RemoveCanvas(*this);
}

}  // namespace Engine
