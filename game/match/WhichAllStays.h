#pragma once
// A scene fixer: holds every object of Stays at the world origin, every frame
// (objects whose parents move but which must not).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Node;
}

class WhichAllStays : public Engine::Behaviour {
 public:
  std::vector<Engine::Ref<Engine::Node>> Stays;

  void VisitFields(Engine::FieldVisitor& v) override {
    for (auto& s : Stays) v("Stays", s);
  }

 protected:
  void OnFrame() override;
};
