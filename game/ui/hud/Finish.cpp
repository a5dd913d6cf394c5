#include "game/ui/hud/Finish.h"

#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void Finish::Subscribe() {
  Events::GameFinished += Listener::Of<&Finish::Show>(this);
  Events::GameLoadHomeScene += Listener::Of<&Finish::OnLoadStarted>(this);
  Events::GameReplay += Listener::Of<&Finish::OnLoadStarted>(this);
}

void Finish::Unsubscribe() {
  Events::GameFinished -= Listener::Of<&Finish::Show>(this);
  Events::GameLoadHomeScene -= Listener::Of<&Finish::OnLoadStarted>(this);
  Events::GameReplay -= Listener::Of<&Finish::OnLoadStarted>(this);
}

void Finish::OnLoadStarted() {
  _loadUnderway = true;
  Hide();
}

void Finish::OnReplay() {
  if (_loadUnderway) return;
  _loadUnderway = true;
  Events::GameReplayRequested.Call();
}

void Finish::OnLoadHome() {
  if (_loadUnderway) return;
  _loadUnderway = true;
  Events::GameLoadHomeSceneRequested.Call();
}

}  // namespace Brakka::UI
