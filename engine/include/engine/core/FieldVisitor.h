#pragma once
// Every component lists its editable fields once, in VisitFields. Cloning uses it
// to remap handles into the copied hierarchy; scene files and editors use it to
// read and write values. Override only the kinds you care about.
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* /*name*/, bool&) {}
  virtual void Visit(const char* /*name*/, int&) {}
  virtual void Visit(const char* /*name*/, float&) {}
  virtual void Visit(const char* /*name*/, std::string&) {}
  virtual void Visit(const char* /*name*/, Vector2&) {}
  virtual void Visit(const char* /*name*/, Vector3&) {}
  virtual void Visit(const char* /*name*/, Quaternion&) {}
  virtual void Visit(const char* /*name*/, Color&) {}
  /// A handle to a node or component.
  virtual void Visit(const char* /*name*/, RefBase&) {}

  template <class T>
  void operator()(const char* name, T& field) { Visit(name, field); }
};

}  // namespace Engine
