#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace Brakka {

/// Sets the application's frame-rate target when its object is created.
class DesiredFrameRate : public Engine::Behaviour {
 public:
  int frameRate = 60;

  void VisitFields(Engine::FieldVisitor& v) override { v("frameRate", frameRate); }

 protected:
  void OnCreate() override { Engine::Time().targetFrameRate = frameRate; }
};

}  // namespace Brakka
