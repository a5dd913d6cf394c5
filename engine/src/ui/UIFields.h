#pragma once
// Field-visitor helpers shared by the widgets. Not part of the public API.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Sprite.h"

namespace Engine::UIFields {

/// Enums travel as ints.
template <class E>
void VisitEnum(FieldVisitor& v, const char* name, E& e) {
  int i = static_cast<int>(e);
  v(name, i);
  e = static_cast<E>(i);
}

inline void VisitSprite(FieldVisitor& v, Sprite& s) {
  VisitEnum(v, "sprite.kind", s.kind);
  v("sprite.texture", s.texture);
  v("sprite.cornerRadius", s.cornerRadius);
  v("sprite.thickness", s.thickness);
}

}  // namespace Engine::UIFields
