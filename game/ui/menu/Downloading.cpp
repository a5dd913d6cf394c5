/*
 * One request starts two routines that run side by side and share load_. LoadScene fills it after
 * a short wait, and AnimateProgressBar reads it each frame so that the bar stays behind the load.
 * When no load comes back, control returns to the location choice and this screen hides.
 */
#include "game/ui/menu/Downloading.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;

void Downloading::Subscribe() {
  Events::RequestMenuDownloading += Event<int>::Listener::Of<&Downloading::OnRequestMenuDownloading>(this);
}

void Downloading::Unsubscribe() {
  Events::RequestMenuDownloading -= Event<int>::Listener::Of<&Downloading::OnRequestMenuDownloading>(this);
}

void Downloading::OnRequestMenuDownloading(int sceneIndex) {
  Show();
  StartRoutine(AnimateProgressBar());
  StartRoutine(LoadScene(sceneIndex));
}

Engine::Routine Downloading::AnimateProgressBar() {
  float t = 0;
  while (t < 1) {
    // The smaller share wins: with t at 0.8 and the load at 0.5, the text reads 50%. Without a
    // load yet, t alone drives the bar.
    const float shown = load_ ? std::min(t, load_->ReadyShare()) : t;
    const int p = static_cast<int>(shown * 100);
    if (auto* text = progressText.Get()) text->text = std::to_string(p) + "%";
    if (auto* bar = progressBar.Get()) bar->SetValue(static_cast<float>(p));
    t += GetWorld().Time().gameDelta;
    co_await Engine::NextFrame{};
  }
}

Engine::Routine Downloading::LoadScene(int sceneIndex) {
  co_await Engine::WaitSeconds{0.1f};
  load_ = GetWorld().Scenes().LoadSceneAsync(sceneIndex);
  if (!load_) {
    // The scene manager said why; hand the choice back rather than hang here.
    Engine::Log::Error("Downloading: location " + std::to_string(sceneIndex) +
                       " could not be loaded; back to the location choice.");
    Events::RequestMenuLocation.Call();
    Hide();
    co_return;
  }
  // Holds the new scene back, so it cannot replace the menu before the loop below sees progress
  // reach 0.9.
  load_->allowSceneActivation = false;
  while (!load_->isDone) {
    if (load_->progress >= 0.9f) load_->allowSceneActivation = true;
    co_await Engine::NextFrame{};
  }
}

}  // namespace Brakka::UI::Menu
