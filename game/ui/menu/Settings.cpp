/*
 * Keeps the widgets and the stored settings in step. Opening the screen copies the stored values
 * into the widgets silently; from then on the change handlers write a widget's value back to the
 * store. The keyboard takes the same path: OnKeys changes the widget and leaves the storing to its
 * handler. Back and the controls row hide this screen and bring up another.
 */
#include "game/ui/menu/Settings.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Vessik::UI::CanvasElement;

void Settings::VisitFields(Engine::FieldVisitor& v) {
  MenuScreen::VisitFields(v);
  v("autoShootToggle", autoShootToggle);
  v("touchpadSensitivitySlider", touchpadSensitivitySlider);
  v("touchpadAimingSensitivitySlider", touchpadAimingSensitivitySlider);
  v("touchpadSensitivityText", touchpadSensitivityText);
  v("touchpadAimingSensitivityText", touchpadAimingSensitivityText);
  v("controls", controls);
  for (auto& r : rowHighlights) v("rowHighlights", r);
  v("keyStep", keyStep);
}

void Settings::Subscribe() {
  Events::RequestMenuSettings += Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void Settings::Unsubscribe() {
  Events::RequestMenuSettings -= Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void Settings::OnStartShowing() {
  MenuScreen::OnStartShowing();
  // Without notifying: showing the stored values is not a change to store or click for.
  if (auto* t = autoShootToggle.Get()) t->SetIsOnWithoutNotify(SaveLoad::IsAutoShoot());
  if (auto* s = touchpadSensitivitySlider.Get()) s->SetValueWithoutNotify(SaveLoad::TouchpadSensitivity());
  if (auto* s = touchpadAimingSensitivitySlider.Get())
    s->SetValueWithoutNotify(SaveLoad::TouchpadAimingSensitivity());
  focusedRow = 0;
  // The sliders were set without notifying, so no handler has refreshed the numbers yet.
  RefreshReadouts();
  RefreshHighlights();
}

void Settings::OnAutoshootValueChanged() {
  Events::MenuClickSound.Call();
  if (auto* t = autoShootToggle.Get()) SaveLoad::SetIsAutoShoot(t->isOn);
}

void Settings::OnTouchpadSensitivityChanged() {
  if (auto* s = touchpadSensitivitySlider.Get()) SaveLoad::SetTouchpadSensitivity(s->value);
  RefreshReadouts();
}

void Settings::OnTouchpadAimingSensitivityChanged() {
  if (auto* s = touchpadAimingSensitivitySlider.Get()) SaveLoad::SetTouchpadAimingSensitivity(s->value);
  RefreshReadouts();
}

void Settings::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenu.Call();
  Hide();
}

void Settings::OnControls() {
  Controls* c = controls.Get();
  // Checked before anything else, so a missing controls screen neither clicks nor hides this one
  // with nothing to take its place.
  if (!c) return;
  Events::MenuClickSound.Call();
  Hide();
  c->Show();
}

void Settings::OnKeys() {
  using Engine::Key;
  namespace Input = Engine::Input;
  if (BackPressed()) return OnBack();
  if (Input::KeyPressed(Key::Up) || Input::KeyPressed(Key::W)) {
    // Adding RowCount keeps the left side of % from going negative: from row 0, (0 + 5 - 1) % 5 =
    // 4, the back row.
    focusedRow = (focusedRow + RowCount - 1) % RowCount;
    RefreshHighlights();
  } else if (Input::KeyPressed(Key::Down) || Input::KeyPressed(Key::S)) {
    focusedRow = (focusedRow + 1) % RowCount;
    RefreshHighlights();
  }
  // Moving between rows does not return, so a step or confirm in the same frame acts on the newly
  // focused row.
  const int step = StepPressed();
  const bool confirm = ConfirmPressed();
  if (step == 0 && !confirm) return;
  switch (focusedRow) {
    case 0:
      // The toggle's own change report stores the value and clicks.
      if (auto* t = autoShootToggle.Get()) t->SetIsOn(!t->isOn);
      break;
    case 1:
    case 2: {
      Engine::Slider* s = (focusedRow == 1 ? touchpadSensitivitySlider : touchpadAimingSensitivitySlider).Get();
      // The step scales with the slider's range: from 0 to 200 with keyStep 0.05, Right adds 10
      // and Left takes 10 away. Confirm alone leaves step at 0 and changes nothing here.
      if (s && step != 0) s->SetValue(s->value + static_cast<float>(step) * keyStep * (s->maxValue - s->minValue));
      break;
    }
    case ControlsRow:
      if (confirm) OnControls();
      break;
    // Row 4, back: only confirm acts, as on the controls row.
    default:
      if (confirm) OnBack();
      break;
  }
}

void Settings::RefreshReadouts() {
  // Holds 15 characters and the terminator; snprintf cuts anything longer instead of writing past
  // the end. The format rounds to a whole number, so 12.7 shows as 13.
  char line[16];
  if (auto* s = touchpadSensitivitySlider.Get(); s && touchpadSensitivityText) {
    std::snprintf(line, sizeof line, "%.0f", s->value);
    touchpadSensitivityText->text = line;
  }
  if (auto* s = touchpadAimingSensitivitySlider.Get(); s && touchpadAimingSensitivityText) {
    std::snprintf(line, sizeof line, "%.0f", s->value);
    touchpadAimingSensitivityText->text = line;
  }
}

void Settings::RefreshHighlights() {
  // Runs over the images present, so the list may be empty or shorter than the rows. Only alpha
  // changes, and each image keeps its own colour.
  for (size_t i = 0; i < rowHighlights.size(); ++i)
    if (auto* img = rowHighlights[i].Get()) img->color.a = static_cast<int>(i) == focusedRow ? 0.22f : 0.0f;
}

}  // namespace Brakka::UI::Menu
