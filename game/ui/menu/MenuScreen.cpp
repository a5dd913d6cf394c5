/*
 * Decides when a menu screen may read the keyboard, and gives the screens shared tests for
 * confirm, back and step. The show and hide hooks set the state that OnFrame checks before calling
 * OnKeys. A screen that overrides OnStartShowing must call this one, or hiding_ stays true and its
 * keys stay dead.
 */
#include "game/ui/menu/MenuScreen.h"

#include "engine/ads/Advertising.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Brakka::UI::Menu {

using Engine::Key;
namespace Input = Engine::Input;

void MenuScreen::OnStartShowing() {
  shownFrame_ = GetWorld().Time().frameCount;
  hiding_ = false;
}

void MenuScreen::OnStartHiding() { hiding_ = true; }

void MenuScreen::OnFrame() {
  Engine::World& world = GetWorld();
  // Shown in frame 100, a screen first gets keys in frame 101.
  if (hiding_ || world.Time().frameCount <= shownFrame_) return;
  // The keys belong to an ad on screen, the one that closed it included.
  if (auto* ads = world.FindModule<Engine::Ads::Advertising>(); ads && ads->ShowedThisFrame()) return;
  OnKeys();
}

bool ConfirmPressed() {
  return Input::KeyPressed(Key::Return) || Input::KeyPressed(Key::KeypadEnter) || Input::KeyPressed(Key::Space);
}

bool BackPressed() { return Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Backspace); }

int StepPressed() {
  if (Input::KeyPressed(Key::Left) || Input::KeyPressed(Key::A)) return -1;
  if (Input::KeyPressed(Key::Right) || Input::KeyPressed(Key::D)) return 1;
  return 0;
}

}  // namespace Brakka::UI::Menu
