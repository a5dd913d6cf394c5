/*
 * Lets through one replay or home request and hides the screen when a load is announced. Both
 * buttons share one flag, so a click on either blocks the other as well.
 */
#include "game/ui/hud/ReplayOrHomeScreen.h"

#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void ReplayOrHomeScreen::SubscribeLoads() {
  Events::GameLoadHomeScene += Listener::Of<&ReplayOrHomeScreen::OnLoadStarted>(this);
  Events::GameReplay += Listener::Of<&ReplayOrHomeScreen::OnLoadStarted>(this);
}

void ReplayOrHomeScreen::UnsubscribeLoads() {
  Events::GameLoadHomeScene -= Listener::Of<&ReplayOrHomeScreen::OnLoadStarted>(this);
  Events::GameReplay -= Listener::Of<&ReplayOrHomeScreen::OnLoadStarted>(this);
}

void ReplayOrHomeScreen::OnLoadStarted() {
  // Also set here because the load may have been started by something other than this screen's
  // buttons.
  _loadUnderway = true;
  Hide();
}

void ReplayOrHomeScreen::OnReplay() {
  if (_loadUnderway) return;
  // Set before the event is raised, so a click arriving while its listeners run is already
  // ignored.
  _loadUnderway = true;
  Events::GameReplayRequested.Call();
}

void ReplayOrHomeScreen::OnLoadHome() {
  if (_loadUnderway) return;
  _loadUnderway = true;
  Events::GameLoadHomeSceneRequested.Call();
}

}  // namespace Brakka::UI
