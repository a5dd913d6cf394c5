/*
 * Opens the title screen on either of two events and passes control on by raising another: play
 * asks for the weapon choice, settings for the settings screen, and this screen then hides. Exit
 * only requests the end of the program and leaves the screen up.
 */
#include "game/ui/menu/Menu.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/Events.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Vessik::UI::CanvasElement;

void Menu::Subscribe() {
  Events::SceneLoaded += Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
  Events::RequestMenu += Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void Menu::Unsubscribe() {
  Events::SceneLoaded -= Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
  Events::RequestMenu -= Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void Menu::OnStartShowing() {
  MenuScreen::OnStartShowing();
  // The first argument rises by 0.15 per button, so they start in turn, play first; a missing
  // button is skipped without shifting the others.
  if (auto* b = playButton.Get()) b->AnimateScaleShow(0, 0.3f);
  if (auto* b = settingsButton.Get()) b->AnimateScaleShow(0.15f, 0.3f);
  if (auto* b = exitButton.Get()) b->AnimateScaleShow(0.3f, 0.3f);
}

void Menu::OnPlay() {
  Events::MenuClickSound.Call();
  Events::RequestMenuWeapon.Call();
  Hide();
}

void Menu::OnSettings() {
  Events::MenuClickSound.Call();
  Events::RequestMenuSettings.Call();
  Hide();
}

void Menu::OnExit() { GetWorld().Notices().RequestQuit(); }

void Menu::OnKeys() {
  // One chain, so at most one action runs per frame, with play first.
  if (ConfirmPressed()) OnPlay();
  else if (Engine::Input::KeyPressed(Engine::Key::S)) OnSettings();
  else if (Engine::Input::KeyPressed(Engine::Key::Escape)) OnExit();
}

}  // namespace Brakka::UI::Menu
