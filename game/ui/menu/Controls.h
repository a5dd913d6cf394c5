#pragma once
// The controls screen, opened from the settings: every keyboard action with its
// key, the gamepad's look speed, and a way back to the default keys. A rebind
// waits for the next key pressed and is stored at once (one atomic save); a key
// another action uses at the same time is swapped with it, or refused when the
// swap would clash elsewhere, and the line under the list says what happened
// (see KeyBindings).
//
// Keys: Up and Down move through the rows (the action list scrolls, so does the
// mouse wheel), Enter or Space on an action waits for its new key, Escape
// cancels the wait (for the pause action Escape is a key like any other: Backspace
// cancels there), Left and Right change the gamepad look speed, Enter on "restore
// defaults" or "back" does that. A click on an action's row waits for its key too.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/input/KeyBindings.h"
#include "game/ui/menu/MenuScreen.h"

namespace Brakka::UI::Menu {

class Controls : public MenuScreen {
 public:
  /// The visible slots of the action list, top to bottom: name, key and highlight of each.
  std::vector<Engine::Ref<Engine::Text>> rowNames, rowKeys;
  std::vector<Engine::Ref<Engine::Image>> rowHighlights;
  /// The gamepad look speed (its range is scene data) and its readout.
  Engine::Ref<Engine::Slider> padLookSlider;
  Engine::Ref<Engine::Text> padLookText;
  /// Highlights of the three fixed rows: the slider, "restore defaults", "back".
  std::vector<Engine::Ref<Engine::Image>> fixedHighlights;
  /// The line that says what the last rebind did, or what to press.
  Engine::Ref<Engine::Text> messageText;
  /// Fraction of the slider's range that one Left or Right moves it.
  float keyStep = 0.05f;

  /// The row the keys act on: 0.. KeyActionCount - 1 the actions, then the slider,
  /// "restore defaults" and "back".
  int focusedRow = 0;
  /// The first action in the visible slots.
  int firstVisible = 0;

  static constexpr int PadLookRow = KeyActionCount;
  static constexpr int RestoreRow = KeyActionCount + 1;
  static constexpr int BackRow = KeyActionCount + 2;
  static constexpr int RowCount = KeyActionCount + 3;

  Controls() = default;
  Controls(const Controls& o)
      : MenuScreen(o),
        rowNames(o.rowNames),
        rowKeys(o.rowKeys),
        rowHighlights(o.rowHighlights),
        padLookSlider(o.padLookSlider),
        padLookText(o.padLookText),
        fixedHighlights(o.fixedHighlights),
        messageText(o.messageText),
        keyStep(o.keyStep) {}

  void VisitFields(Engine::FieldVisitor& v) override;
  void OnStartShowing() override;

  /// The action in visible slot `slot` was clicked: wait for its key.
  void OnRowClicked(int slot);
  void OnPadLookChanged();
  void OnRestoreDefaults();
  /// Back to the settings screen.
  void OnBack();

  /// The bindings as this screen holds (and has stored) them.
  const KeyBindings& Bindings() const { return bindings_; }
  /// The action waiting for its key, or -1.
  int Listening() const { return listening_; }

 protected:
  void OnKeys() override;

 private:
  void Listen(int action);
  void TakeKey();
  void Focus(int row);
  void Refresh();

  KeyBindings bindings_ = KeyBindings::Defaults();
  int listening_ = -1;
  uint64_t listenFrame_ = 0;
};

}  // namespace Brakka::UI::Menu
