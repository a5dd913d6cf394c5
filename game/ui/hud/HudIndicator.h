#pragma once
// The visibility most of the heads-up display shares: shown when the match scene
// has loaded and when the game resumes, hidden while paused and for good once the
// player dies. Elements that follow it derive from HudIndicator and call its
// Subscribe and Unsubscribe from their own.
#include "game/framework/CanvasElement.h"

namespace Brakka::UI {

class HudIndicator : public Vessik::UI::CanvasElement {
 public:
  HudIndicator() = default;
  HudIndicator(const HudIndicator& o) = default;

  void Subscribe() override;
  void Unsubscribe() override;

 private:
  /// A resume after the match has ended (the player died while the pause screen
  /// was up) leaves the display hidden behind the finish screen.
  void OnGameResumed();
};

}  // namespace Brakka::UI
