#pragma once
// A screen of the main menu: a canvas element that also answers the keyboard
// while it is the screen on show. Keys count only from the frame after the screen
// began showing and never while it hides, so one key press moves one screen on,
// not through the whole chain in a single frame; and not while an advertisement
// is on screen.
#include "game/framework/CanvasElement.h"

namespace Brakka::UI::Menu {

class MenuScreen : public Vessik::UI::CanvasElement {
 public:
  MenuScreen() = default;
  MenuScreen(const MenuScreen& o) : CanvasElement(o) {}

  void OnStartShowing() override;
  void OnStartHiding() override;

 protected:
  /// Called from OnFrame while the keyboard is this screen's.
  virtual void OnKeys() {}
  void OnFrame() override;

 private:
  uint64_t shownFrame_ = 0;
  bool hiding_ = true;
};

/// Enter, keypad Enter or Space.
bool ConfirmPressed();
/// Escape or Backspace.
bool BackPressed();
/// -1 for Left or A, +1 for Right or D, else 0.
int StepPressed();

}  // namespace Brakka::UI::Menu
