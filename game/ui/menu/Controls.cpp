/*
 * Runs the controls screen as a small state machine: listening_ is -1 while the keys move through
 * the rows, or the number of the action that waits for a key. OnKeys is the entry point and hands
 * everything to TakeKey during a wait. Focus keeps the focused action inside the visible slots,
 * and Refresh redraws the rows, highlights and slider readout from the current state, so a change
 * of that state has to be followed by a Refresh.
 */
#include "game/ui/menu/Controls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Preferences.h"
#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"

namespace Brakka::UI::Menu {

using Engine::Key;
using Vessik::Core::Events;
namespace Input = Engine::Input;

namespace {
const char* kIdleLine = "Enter or click: change a key     Left/Right: gamepad look speed";
}

void Controls::VisitFields(Engine::FieldVisitor& v) {
  MenuScreen::VisitFields(v);
  for (auto& r : rowNames) v("rowNames", r);
  for (auto& r : rowKeys) v("rowKeys", r);
  for (auto& r : rowHighlights) v("rowHighlights", r);
  v("padLookSlider", padLookSlider);
  v("padLookText", padLookText);
  for (auto& r : fixedHighlights) v("fixedHighlights", r);
  v("messageText", messageText);
  v("keyStep", keyStep);
}

// Reads the stored bindings again on each opening and drops any wait left over from the last one.
// The slider is set without notifying, so that loading the value does not count as a change by the
// player.
void Controls::OnStartShowing() {
  MenuScreen::OnStartShowing();
  bindings_ = KeyBindings::Load(Engine::Preferences::Global());
  if (auto* s = padLookSlider.Get()) s->SetValueWithoutNotify(SaveLoad::GamepadLookSensitivity());
  listening_ = -1;
  focusedRow = firstVisible = 0;
  if (messageText) messageText->text = kIdleLine;
  Refresh();
}

// A slot is a place on the screen, not an action: with firstVisible 3, slot 2 means action 5.
// Clicks on blank slots past the last action are ignored.
void Controls::OnRowClicked(int slot) {
  const int action = firstVisible + slot;
  if (slot < 0 || action >= KeyActionCount) return;
  Events::MenuClickSound.Call();
  Focus(action);
  Listen(action);
}

void Controls::OnPadLookChanged() {
  if (auto* s = padLookSlider.Get()) SaveLoad::SetGamepadLookSensitivity(s->value);
  Refresh();
}

// Also ends a wait in progress, so the next key pressed is not bound over the restored defaults.
void Controls::OnRestoreDefaults() {
  Events::MenuClickSound.Call();
  bindings_ = KeyBindings::RestoreDefaults(Engine::Preferences::Global());
  listening_ = -1;
  if (messageText) messageText->text = "Every key is back to its default";
  Refresh();
}

void Controls::OnBack() {
  Events::MenuClickSound.Call();
  listening_ = -1;
  Events::RequestMenuSettings.Call();
  Hide();
}

void Controls::Listen(int action) {
  listening_ = action;
  // A key that went down in the frame of the click or the Enter is not the answer.
  listenFrame_ = GetWorld().Time().frameCount;
  const auto a = static_cast<KeyAction>(action);
  if (messageText)
    messageText->text = std::string("Press a key for ") + InfoOf(a).label +
                        (a == KeyAction::Pause ? " (Backspace cancels)" : " (Esc cancels)");
  Refresh();
}

// Ends the wait on the first key that goes down in a later frame than the one in which it began.
// The cancel key is tested before the scan, so it can never be bound here: Escape for most
// actions, Backspace for Pause.
void Controls::TakeKey() {
  if (GetWorld().Time().frameCount <= listenFrame_) return;
  const auto action = static_cast<KeyAction>(listening_);
  const Key cancel = action == KeyAction::Pause ? Key::Backspace : Key::Escape;
  if (Input::KeyPressed(cancel)) {
    listening_ = -1;
    if (messageText) messageText->text = std::string(InfoOf(action).label) + " is unchanged";
    Refresh();
    return;
  }
  // If several keys go down in one frame, the one with the lowest number wins; value 0 is never
  // tried.
  for (int i = 1; i < Engine::KeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    if (!Input::KeyPressed(key)) continue;
    const RebindResult r = bindings_.Rebind(action, key);
    std::string line = r.message;
    // Only outcomes that changed the bindings are saved. If saving fails, bindings_ keeps the new
    // key and the message says so. A refused key ends the wait as well.
    if ((r.outcome == RebindResult::Outcome::Bound || r.outcome == RebindResult::Outcome::Swapped) &&
        !bindings_.Save(Engine::Preferences::Global()))
      line += " (this run only: the settings file could not be written)";
    listening_ = -1;
    Events::MenuClickSound.Call();
    if (messageText) messageText->text = line;
    Refresh();
    return;
  }
}

// Scrolls no further than needed. With 6 slots from action 0, focusing action 7 gives firstVisible
// = 7 - 6 + 1 = 2, which shows 2 to 7. The three fixed rows leave the scroll position alone.
void Controls::Focus(int row) {
  focusedRow = std::clamp(row, 0, RowCount - 1);
  const int slots = static_cast<int>(rowNames.size());
  if (focusedRow < KeyActionCount && slots > 0) {
    if (focusedRow < firstVisible) firstVisible = focusedRow;
    if (focusedRow >= firstVisible + slots) firstVisible = focusedRow - slots + 1;
  }
  Refresh();
}

void Controls::OnKeys() {
  // Must come first: during a wait, keys such as Up, Down and Enter are candidates for binding,
  // not navigation.
  if (listening_ >= 0) return TakeKey();
  const int slots = static_cast<int>(rowNames.size());
  if (const float wheel = Input::System().MouseWheel().y; wheel != 0 && slots > 0) {
    // The wheel scrolls the list without moving the focus, so the focused row can leave view until
    // the next Focus call. The inner max keeps the upper bound from going below 0 when there are
    // more slots than actions.
    firstVisible = std::clamp(firstVisible - (wheel > 0 ? 1 : -1), 0, std::max(0, KeyActionCount - slots));
    Refresh();
  }
  if (BackPressed()) return OnBack();
  // Adding RowCount - 1 steps back by one without going negative: row 0 wraps to RowCount - 1, the
  // "back" row.
  if (Input::KeyPressed(Key::Up)) return Focus((focusedRow + RowCount - 1) % RowCount);
  if (Input::KeyPressed(Key::Down)) return Focus((focusedRow + 1) % RowCount);
  const int step = StepPressed();
  const bool confirm = ConfirmPressed();
  if (focusedRow == PadLookRow) {
    // The step scales with the slider's range: on a range of 0 to 10 and a keyStep of 0.05, one
    // press moves it by 0.5.
    if (Engine::Slider* s = padLookSlider.Get(); s && step != 0)
      s->SetValue(s->value + static_cast<float>(step) * keyStep * (s->maxValue - s->minValue));
    return;
  }
  if (!confirm) return;
  if (focusedRow < KeyActionCount) Listen(focusedRow);
  else if (focusedRow == RestoreRow) OnRestoreDefaults();
  else OnBack();
}

// Slots past the last action get blank texts and no highlight; action 0 stands in for them only to
// keep the cast in range. The size checks allow rowKeys and rowHighlights to be shorter than
// rowNames.
void Controls::Refresh() {
  for (size_t slot = 0; slot < rowNames.size(); ++slot) {
    const int action = firstVisible + static_cast<int>(slot);
    const bool used = action < KeyActionCount;
    const auto a = static_cast<KeyAction>(used ? action : 0);
    if (auto* t = rowNames[slot].Get()) t->text = used ? InfoOf(a).label : "";
    if (slot < rowKeys.size())
      if (auto* t = rowKeys[slot].Get())
        t->text = !used ? "" : action == listening_ ? "press a key" : std::string(Engine::KeyLabel(bindings_.Get(a)));
    if (slot < rowHighlights.size())
      if (auto* img = rowHighlights[slot].Get()) img->color.a = used && action == focusedRow ? 0.22f : 0.0f;
  }
  // Entry i belongs to row PadLookRow + i, so the vector must keep the order slider, restore,
  // back.
  for (size_t i = 0; i < fixedHighlights.size(); ++i)
    if (auto* img = fixedHighlights[i].Get())
      img->color.a = static_cast<int>(i) + PadLookRow == focusedRow ? 0.22f : 0.0f;
  if (auto* s = padLookSlider.Get(); s && padLookText) {
    char line[16];
    std::snprintf(line, sizeof line, "%.0f", s->value);
    padLookText->text = line;
  }
}

}  // namespace Brakka::UI::Menu
