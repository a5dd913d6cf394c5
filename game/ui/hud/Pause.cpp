/*
 * Shows the pause screen on a pause and hides it on a resume, a finished match or a started load.
 */
#include "game/ui/hud/Pause.h"

#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void Pause::Subscribe() {
  Events::GamePaused += Listener::Of<&Pause::Show>(this);
  Events::GameResumed += Listener::Of<&Pause::Hide>(this);
  Events::GameFinished += Listener::Of<&Pause::Hide>(this);
  SubscribeLoads();
}

void Pause::Unsubscribe() {
  Events::GamePaused -= Listener::Of<&Pause::Show>(this);
  Events::GameResumed -= Listener::Of<&Pause::Hide>(this);
  Events::GameFinished -= Listener::Of<&Pause::Hide>(this);
  UnsubscribeLoads();
}

void Pause::OnResume() {
  // The replay and home buttons also set this flag, so a resume click after either of them is
  // dropped.
  if (!LoadUnderway()) Events::GameResumeRequested.Call();
}

}  // namespace Brakka::UI
