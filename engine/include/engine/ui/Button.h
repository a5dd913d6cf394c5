#pragma once
#include "engine/ui/ActionList.h"
#include "engine/ui/Control.h"

namespace Engine {

/// Runs onClick when it is clicked with the left button or a finger (pressed and
/// released on it) while interactable.
class Button final : public Control, public IPointerClickHandler {
 public:
  ActionList<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace Engine
