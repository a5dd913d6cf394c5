/*
 * Shows a loading screen when a return home or a replay is announced, and starts its progress
 * animation each time it is shown. A routine advances the clock frame by frame and passes the
 * capped value to SetProgress.
 */
#include "game/ui/hud/Downloading.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void Downloading::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  v("progressWidth", progressWidth);
  v("foreground", foreground);
  v("progressTextHolder", progressTextHolder);
  v("progressText", progressText);
}

void Downloading::Subscribe() {
  Events::GameLoadHomeScene += Listener::Of<&Downloading::Show>(this);
  Events::GameReplay += Listener::Of<&Downloading::Show>(this);
}

void Downloading::Unsubscribe() {
  Events::GameLoadHomeScene -= Listener::Of<&Downloading::Show>(this);
  Events::GameReplay -= Listener::Of<&Downloading::Show>(this);
}

// Stops a fill still running, so that two routines don't write to the same bar.
void Downloading::FillProgress() {
  if (!_fill.IsNull()) StopRoutine(_fill);
  _fill = StartRoutine(FillRoutine());
}

// Each part is optional. At t = 0.5 the bar is half full, the label reads 50% and, with the
// default width, stands at x = 275.
void Downloading::SetProgress(float t) {
  if (Engine::Image* bar = foreground.Get()) bar->fillAmount = t;
  if (Vessik::UI::BaseText* label = progressText.Get()) label->SetText(std::to_string(static_cast<int>(t * 100)) + "%");
  if (Vessik::Core::Base* holder = progressTextHolder.Get()) holder->SetPositionX(t * progressWidth);
}

Engine::Routine Downloading::FillRoutine() {
  float t = 0;
  while (t < 1) {
    // Asked anew each frame. With t = 0.6 and a load 0.4 ready the bar shows 0.4; with no load
    // pending it follows t.
    const std::shared_ptr<const Engine::SceneLoad> load = GetWorld().Scenes().PendingLoad();
    SetProgress(load ? std::min(t, load->ReadyShare()) : t);
    t += GetWorld().Time().gameDelta;
    co_await Engine::NextFrame{};
  }
  _fill = {};
}

}  // namespace Brakka::UI
