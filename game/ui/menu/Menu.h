#pragma once
// The title screen: play (on to the weapon choice), settings, exit. Shows itself
// when the menu scene has loaded and whenever another screen asks for it. Its
// buttons grow in one after another. Keys: Enter or Space plays, S opens the
// settings, Escape quits.
#include "engine/core/Ref.h"
#include "game/framework/BaseButton.h"
#include "game/ui/menu/MenuScreen.h"

namespace Brakka::UI::Menu {

class Menu : public MenuScreen {
 public:
  Engine::Ref<Vessik::UI::ButtonScale> playButton, settingsButton, exitButton;

  Menu() = default;
  Menu(const Menu& o)
      : MenuScreen(o), playButton(o.playButton), settingsButton(o.settingsButton), exitButton(o.exitButton) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    MenuScreen::VisitFields(v);
    v("playButton", playButton);
    v("settingsButton", settingsButton);
    v("exitButton", exitButton);
  }

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void OnPlay();
  void OnSettings();
  /// Asks the program to end (the window closes after this frame).
  void OnExit();

 protected:
  void OnKeys() override;
};

}  // namespace Brakka::UI::Menu
