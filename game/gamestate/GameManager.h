#pragma once
// The one place that decides whether a match is paused or finished. It turns the
// pause, resume, replay and home requests (and the player's death) into time-scale
// changes, scene loads and the past-tense events everyone else follows.
#include "engine/core/Behaviour.h"

namespace Brakka {

class GameManager : public Engine::Behaviour {
 public:
  /// True between an accepted pause and the next resume. Written only here.
  static inline bool IsGamePaused = false;
  /// True once the match has ended; never cleared within a scene. Written only here.
  static inline bool IsGameFinished = false;

  /// Build index of the main menu.
  static constexpr int HomeSceneIndex = 0;

  void PauseGame();
  void ResumeGame();
  void FinishGame();
  void Replay();
  void LoadHomeScene();
  /// Raises SceneUnload, waits 0.1 s of game time, then loads `sceneIndex` in the
  /// background, letting it activate once its progress reaches 0.9.
  Engine::Routine LoadScene(int sceneIndex);

  void OnGamePauseRequested();
  void OnGameResumeRequested();
  void OnGameReplayRequested();
  void OnGameLoadHomeSceneRequested();
  void OnPlayerDied();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Brakka
