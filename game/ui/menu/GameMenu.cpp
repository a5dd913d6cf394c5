/*
 * Turns a change of internet reachability into an overlay and a time scale; reachable_ starts at
 * -1, so the first frame applies both.
 */
#include "game/ui/menu/GameMenu.h"

#include "engine/core/World.h"

namespace Brakka::UI::Menu {

void GameMenu::OnFrame() {
  Engine::World& world = GetWorld();
  const int reachable = world.Notices().InternetReachable() ? 1 : 0;
  if (reachable == reachable_) return;
  reachable_ = reachable;
  if (Engine::Node* overlay = UI.Get()) overlay->SetActive(reachable == 0);
  world.Time().timeScale = reachable ? 1.0f : 0.0f;
}

}  // namespace Brakka::UI::Menu
