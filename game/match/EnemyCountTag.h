#pragma once
// A scene fixer: keeps the list of the active objects tagged "EnemyCountTag"
// fresh, every frame, for whoever wants to inspect it (in no particular order).
// Cost: a pass over the scene's table of nodes every frame.
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {
class Node;
}

class EnemyCountTag : public Engine::Behaviour {
 public:
  /// This frame's tagged objects; valid until the end of the frame.
  std::vector<Engine::Node*> EnemyCount;

  EnemyCountTag() = default;
  /// A copy starts with an empty list (the pointers are the original's frame).
  EnemyCountTag(const EnemyCountTag& o) : Engine::Behaviour(o) {}

 protected:
  void OnFrame() override;
};
