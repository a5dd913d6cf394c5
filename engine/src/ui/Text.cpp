/*
 * Visits a text's fields and keeps its font size usable.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "ui/UIFields.h"

namespace Engine {

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("text", text);
  v("fontSize", fontSize);
  UIFields::VisitEnum(v, "alignment", alignment);
  v("font", font);
  v("wordWrap", wordWrap);
}

void Text::Validate() {
  // The negated comparison would also catch NaN, which a plain "fontSize < 1" lets through.
  if (!(fontSize >= 1)) {
    Log::Error("Text: fontSize of '" + GetNode().name + "' must be at least 1; it is set to 1.");
    fontSize = 1;
  }
}

}  // namespace Engine
