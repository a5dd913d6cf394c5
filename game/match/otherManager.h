#pragma once
// The enemy counter that ends a won match. Every frame it counts the active
// objects tagged "EnemyCountTag", shows that number less RemainingAtWin on its
// text (it may read negative), and once armed (armDelay game seconds after its
// first frame) a count at or below zero asks the game-state controller to finish
// the match; MatchEnd then shows the finish screen, the ad and the menu, once.
//
// Cost: a count of the scene's nodes by tag every frame (one pass over the
// scene's table, a few microseconds in a location).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Text;
}

class otherManager : public Engine::Behaviour {
 public:
  /// Tagged objects that may remain when the match is won (the scene's own
  /// tagged props and templates that are active).
  static constexpr int RemainingAtWin = 5;
  static constexpr const char* CountTag = "EnemyCountTag";

  /// The enemies-left counter on screen (optional).
  Engine::Ref<Engine::Text> EnemyCountText;
  /// Tagged objects − RemainingAtWin, this frame.
  int EnemyCount = 0;
  /// armDelay has passed: the end check is armed for good.
  bool fill = false;
  /// Game seconds from the first frame until the end check is armed.
  float armDelay = 50;

  /// Arms the end check armDelay seconds after it starts.
  Engine::Routine iii();

  void VisitFields(Engine::FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  int shownCount_ = 0;
  bool shown_ = false;
  bool asked_ = false;
};
