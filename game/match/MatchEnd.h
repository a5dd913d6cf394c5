#pragma once
// How a match ends, once: the finish screen first, then the end-of-match ad,
// then the menu (build index 0).
//
// The game-state controller (GameManager) holds the one latch: a match ends when
// it finishes the game (the player's death) or when the won match asks it to
// (otherManager). Both raise Events::GameFinished, on which the finish screen
// shows itself; this component follows the same event, waits finishScreenSeconds
// of real time (the match may be paused), shows the ad through `showAd` and, when
// the ad calls back, asks for the home scene (Events::GameLoadHomeSceneRequested,
// which the controller honours with its background load). A second
// GameFinished, or a second call back from the ad, changes nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/match/MatchEndAd.h"

namespace Engine {
class Scene;
}

class MatchEnd : public Engine::Behaviour {
 public:
  /// Real seconds the finish screen is shown before the ad.
  float finishScreenSeconds = 3;
  /// The end-of-match ad; shows nothing by default.
  MatchEndAd showAd = ImmediateMatchEndAd();

  /// The match ended: GameFinished has been raised.
  bool Ended() const { return ended_; }
  /// The menu has been asked for.
  bool MenuRequested() const { return menuRequested_; }

  /// Asks the scene's game-state controller to finish the match, unless it
  /// already has; the finish, the ad and the menu then follow once. Logs an error
  /// when the scene has no GameManager.
  static void RequestFinish(Engine::Scene& scene, const char* who);

  void VisitFields(Engine::FieldVisitor& v) override { v("finishScreenSeconds", finishScreenSeconds); }
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnGameFinished();
  Engine::Routine ShowAdThenMenu();

  bool ended_ = false;
  bool menuRequested_ = false;
  bool subscribed_ = false;
};
