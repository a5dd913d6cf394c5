#pragma once
// The pause screen: up while the game is paused; its buttons ask the game-state
// controller to resume, replay or go home. It goes as soon as a load starts, and
// also when the match ends while it is up: the finish screen takes over, and a
// resume from here could no longer bring the display back over it.
#include "game/ui/hud/ReplayOrHomeScreen.h"

namespace Brakka::UI {

class Pause : public ReplayOrHomeScreen {
 public:
  Pause() = default;
  Pause(const Pause& o) : ReplayOrHomeScreen(o) {}

  void Subscribe() override;
  void Unsubscribe() override;

  /// Ignored once a replay or home load is under way.
  void OnResume();
};

}  // namespace Brakka::UI
