/*
 * Visits an image's fields and clamps its fill settings.
 */
#include "engine/ui/Image.h"

#include "engine/math/MathUtil.h"
#include "ui/UIFields.h"

namespace Engine {

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  UIFields::VisitSprite(v, sprite);
  UIFields::VisitEnum(v, "fillMethod", fillMethod);
  v("fillAmount", fillAmount);
  v("fillOrigin", fillOrigin);
  v("fillClockwise", fillClockwise);
}

void Image::Validate() {
  fillAmount = Clamp01(fillAmount);
  // Radial360 accepts origins 0 to 3, the other methods 0 or 1, so origin 3 becomes 1 under
  // Horizontal.
  const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  fillOrigin = Clamp(fillOrigin, 0, origins - 1);
}

}  // namespace Engine
