#pragma once
// The finish screen: up once the match has ended; its buttons ask the game-state
// controller to replay or go home. It goes as soon as a load starts.
#include "game/ui/hud/ReplayOrHomeScreen.h"

namespace Brakka::UI {

class Finish : public ReplayOrHomeScreen {
 public:
  Finish() = default;
  Finish(const Finish& o) : ReplayOrHomeScreen(o) {}

  void Subscribe() override;
  void Unsubscribe() override;
};

}  // namespace Brakka::UI
