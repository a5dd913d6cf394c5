#pragma once
#include "engine/ui/ActionList.h"
#include "engine/ui/Control.h"

namespace Engine {

/// An on/off switch flipped by a click. `checkmark` (if set) is enabled while on
/// and disabled while off.
class Toggle final : public Control, public IPointerClickHandler {
 public:
  /// Set it through SetIsOn at run time, so that the checkmark follows.
  bool isOn = false;
  Ref<Graphic> checkmark;
  /// Runs with the new state whenever it changes, by a click or by SetIsOn.
  ActionList<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& e) override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  void RefreshCheckmark();
};

}  // namespace Engine
