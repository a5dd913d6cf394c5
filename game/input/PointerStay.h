#pragma once
// A button that repeats an action every frame while it is held (the fire
// button). Held means at least one finger that pressed it is still down,
// wherever it has slid since. A hidden button hears no release, so it lets go
// when it is hidden.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/PointerHandlers.h"

namespace Brakka {

class PointerStay : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  /// Run every frame while held, in the frame's behaviour step; set by scene builders.
  Engine::ActionList<> pointerStayEvent;
  bool _isPointerStay = false;

  void OnPointerDown(const Engine::PointerEvent& e) override;
  void OnPointerUp(const Engine::PointerEvent& e) override;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  std::vector<int> _fingers;  // pointer ids holding it
};

}  // namespace Brakka
