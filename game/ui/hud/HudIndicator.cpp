/*
 * Shows the HUD on scene load and on resume, and hides it on pause and on the player's death. Each
 * listener added in Subscribe has its match in Unsubscribe.
 */
#include "game/ui/hud/HudIndicator.h"

#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void HudIndicator::Subscribe() {
  Events::SceneLoaded += Listener::Of<&HudIndicator::Show>(this);
  Events::GameResumed += Listener::Of<&HudIndicator::OnGameResumed>(this);
  Events::GamePaused += Listener::Of<&HudIndicator::Hide>(this);
  Events::PlayerDied += Listener::Of<&HudIndicator::Hide>(this);
}

void HudIndicator::Unsubscribe() {
  Events::SceneLoaded -= Listener::Of<&HudIndicator::Show>(this);
  Events::GameResumed -= Listener::Of<&HudIndicator::OnGameResumed>(this);
  Events::GamePaused -= Listener::Of<&HudIndicator::Hide>(this);
  Events::PlayerDied -= Listener::Of<&HudIndicator::Hide>(this);
}

// Resuming goes through this check rather than straight to Show, so the HUD stays hidden once the
// match is over.
void HudIndicator::OnGameResumed() {
  if (!GameManager::IsGameFinished) Show();
}

}  // namespace Brakka::UI
