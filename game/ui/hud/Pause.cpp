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
  Events::GameLoadHomeScene += Listener::Of<&Pause::OnLoadStarted>(this);
  Events::GameReplay += Listener::Of<&Pause::OnLoadStarted>(this);
}

void Pause::Unsubscribe() {
  Events::GamePaused -= Listener::Of<&Pause::Show>(this);
  Events::GameResumed -= Listener::Of<&Pause::Hide>(this);
  Events::GameFinished -= Listener::Of<&Pause::Hide>(this);
  Events::GameLoadHomeScene -= Listener::Of<&Pause::OnLoadStarted>(this);
  Events::GameReplay -= Listener::Of<&Pause::OnLoadStarted>(this);
}

void Pause::OnLoadStarted() {
  _loadUnderway = true;
  Hide();
}

void Pause::OnResume() {
  if (!_loadUnderway) Events::GameResumeRequested.Call();
}

void Pause::OnReplay() {
  if (_loadUnderway) return;
  _loadUnderway = true;
  Events::GameReplayRequested.Call();
}

void Pause::OnLoadHome() {
  if (_loadUnderway) return;
  _loadUnderway = true;
  Events::GameLoadHomeSceneRequested.Call();
}

}  // namespace Brakka::UI
