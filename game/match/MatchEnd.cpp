/*
 * Runs the end of a match as a chain of events: RequestFinish finishes the game, GameFinished
 * starts the routine, and the routine's callback asks for the menu. Two flags, ended_ and
 * menuRequested_, let each stage pass once per created object.
 */
#include "game/match/MatchEnd.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

void MatchEnd::OnCreate() {
  ended_ = menuRequested_ = false;
  Events::GameFinished += Listener::Of<&MatchEnd::OnGameFinished>(this);
  subscribed_ = true;
}

void MatchEnd::OnDestroy() {
  if (subscribed_) Events::GameFinished -= Listener::Of<&MatchEnd::OnGameFinished>(this);
  subscribed_ = false;
}

void MatchEnd::Validate() {
  if (finishScreenSeconds >= 0) return;
  Engine::Log::Warning("MatchEnd: finishScreenSeconds " + std::to_string(finishScreenSeconds) +
                       " is negative; using 0.");
  finishScreenSeconds = 0;
}

void MatchEnd::RequestFinish(Engine::Scene& scene, const char* who) {
  // A finished match returns before the search, so repeated requests log no error.
  if (Brakka::GameManager::IsGameFinished) return;
  auto managers = scene.FindComponents<Brakka::GameManager>();
  if (managers.empty()) {
    Engine::Log::Error(std::string(who) + ": no GameManager in the scene; the match cannot end. Add one.");
    return;
  }
  managers.front()->FinishGame();
}

void MatchEnd::OnGameFinished() {
  if (ended_ || !IsLive()) return;
  ended_ = true;
  StartRoutine(ShowAdThenMenu());
}

Engine::Routine MatchEnd::ShowAdThenMenu() {
  co_await Engine::WaitRealSeconds{finishScreenSeconds};
  // The ad may call back after this object is gone, so the callback holds a Ref and tests it
  // instead of using this.
  Engine::Ref<MatchEnd> self(this);
  auto done = [self]() {
    MatchEnd* m = self.Get();
    if (!m || m->menuRequested_) return;
    // Set before the event goes out, so a nested callback stops at the test above.
    m->menuRequested_ = true;
    Events::GameLoadHomeSceneRequested.Call();
  };
  if (showAd)
    showAd(done);
  else
    done();
}
