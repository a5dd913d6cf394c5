#pragma once
// The settings screen: the automatic-fire switch, the two touch-look
// sensitivities and the way to the controls screen (keys and gamepad). Every
// change is stored at once (leaving with back undoes nothing). Opens on
// RequestMenuSettings with the stored values.
//
// Keys: Up and Down move between the rows (switch, the two sliders, controls,
// back), Left and Right change the row's value, Enter or Space flips the switch,
// opens the controls or goes back, Escape or Backspace goes back.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/menu/Controls.h"
#include "game/ui/menu/MenuScreen.h"

namespace Brakka::UI::Menu {

class Settings : public MenuScreen {
 public:
  Engine::Ref<Engine::Toggle> autoShootToggle;
  /// Their ranges are scene data.
  Engine::Ref<Engine::Slider> touchpadSensitivitySlider, touchpadAimingSensitivitySlider;
  /// Optional: the sliders' values as numbers.
  Engine::Ref<Engine::Text> touchpadSensitivityText, touchpadAimingSensitivityText;
  /// The controls screen this one opens; without one the row does nothing.
  Engine::Ref<Controls> controls;
  /// Optional: one image per keyboard row (switch, slider, slider, controls, back), lit while the row has the keys.
  std::vector<Engine::Ref<Engine::Image>> rowHighlights;
  /// The row the keys act on.
  int focusedRow = 0;
  /// Fraction of a slider's range that one Left or Right moves it.
  float keyStep = 0.05f;

  static constexpr int ControlsRow = 3;
  static constexpr int RowCount = 5;

  Settings() = default;
  Settings(const Settings& o)
      : MenuScreen(o),
        autoShootToggle(o.autoShootToggle),
        touchpadSensitivitySlider(o.touchpadSensitivitySlider),
        touchpadAimingSensitivitySlider(o.touchpadAimingSensitivitySlider),
        touchpadSensitivityText(o.touchpadSensitivityText),
        touchpadAimingSensitivityText(o.touchpadAimingSensitivityText),
        controls(o.controls),
        rowHighlights(o.rowHighlights),
        keyStep(o.keyStep) {}

  void VisitFields(Engine::FieldVisitor& v) override;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void OnAutoshootValueChanged();
  void OnTouchpadSensitivityChanged();
  void OnTouchpadAimingSensitivityChanged();
  void OnBack();
  /// Opens the controls screen in this one's place.
  void OnControls();

 protected:
  void OnKeys() override;

 private:
  void RefreshReadouts();
  void RefreshHighlights();
};

}  // namespace Brakka::UI::Menu
