/*
 * Visits the drawing fields that Image and Text build on.
 */
#include "engine/ui/Graphic.h"

namespace Engine {

void Graphic::VisitFields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace Engine
