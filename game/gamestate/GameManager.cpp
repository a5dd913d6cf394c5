/*
 * Keeps the pause and finish state of a match and answers request events. A request handler checks
 * the state or passes straight on to a public method, which changes state or time scale and then
 * raises the outcome event. Replay and home both end in the LoadScene routine.
 */
#include "game/gamestate/GameManager.h"

#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace Brakka {

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

void GameManager::OnCreate() {
  // Each game scene starts unpaused and unfinished, whatever the last one left.
  IsGamePaused = false;
  IsGameFinished = false;
  Events::GamePauseRequested += Listener::Of<&GameManager::OnGamePauseRequested>(this);
  Events::GameResumeRequested += Listener::Of<&GameManager::OnGameResumeRequested>(this);
  Events::GameReplayRequested += Listener::Of<&GameManager::OnGameReplayRequested>(this);
  Events::GameLoadHomeSceneRequested += Listener::Of<&GameManager::OnGameLoadHomeSceneRequested>(this);
  Events::PlayerDied += Listener::Of<&GameManager::OnPlayerDied>(this);
}

// Mirrors OnCreate line for line; an entry left behind would call a destroyed manager from the
// next scene.
void GameManager::OnDestroy() {
  Events::GamePauseRequested -= Listener::Of<&GameManager::OnGamePauseRequested>(this);
  Events::GameResumeRequested -= Listener::Of<&GameManager::OnGameResumeRequested>(this);
  Events::GameReplayRequested -= Listener::Of<&GameManager::OnGameReplayRequested>(this);
  Events::GameLoadHomeSceneRequested -= Listener::Of<&GameManager::OnGameLoadHomeSceneRequested>(this);
  Events::PlayerDied -= Listener::Of<&GameManager::OnPlayerDied>(this);
}

void GameManager::OnGamePauseRequested() {
  if (!IsGamePaused) PauseGame();
}

void GameManager::PauseGame() {
  // A finished match cannot be paused, even by a direct call to this method.
  if (IsGameFinished) return;
  Engine::Time().timeScale = 0;
  // Set before the event is raised, so listeners already read the new state.
  IsGamePaused = true;
  Events::GamePaused.Call();
}

void GameManager::OnGameResumeRequested() {
  if (IsGamePaused) ResumeGame();
}

void GameManager::ResumeGame() {
  Engine::Time().timeScale = 1;
  IsGamePaused = false;
  Events::GameResumed.Call();
}

void GameManager::OnPlayerDied() {
  // Only the first death finishes the match; later ones raise no second GameFinished.
  if (!IsGameFinished) FinishGame();
}

void GameManager::FinishGame() {
  IsGameFinished = true;
  Events::GameFinished.Call();
}

void GameManager::OnGameReplayRequested() { Replay(); }

void GameManager::Replay() {
  // A replay may come from the pause menu, where time stands still. LoadScene waits in game time,
  // so at scale 0 its wait would never end.
  Engine::Time().timeScale = 1;
  Events::GameReplay.Call();
  StartRoutine(LoadScene(GetWorld().Scenes().ActiveSceneIndex()));
}

void GameManager::OnGameLoadHomeSceneRequested() { LoadHomeScene(); }

void GameManager::LoadHomeScene() {
  Engine::Time().timeScale = 1;
  Events::GameLoadHomeScene.Call();
  StartRoutine(LoadScene(HomeSceneIndex));
}

Engine::Routine GameManager::LoadScene(int sceneIndex) {
  Events::SceneUnload.Call();
  co_await Engine::WaitSeconds{0.1f};
  auto load = GetWorld().Scenes().LoadSceneAsync(sceneIndex);
  if (!load) co_return;  // the scene manager has said what was wrong
  load->allowSceneActivation = false;
  while (!load->isDone) {
    // Activation is held back until here; the loop then keeps polling each frame until the load
    // reports done.
    if (load->progress >= 0.9f) load->allowSceneActivation = true;
    co_await Engine::NextFrame{};
  }
}

}  // namespace Brakka
