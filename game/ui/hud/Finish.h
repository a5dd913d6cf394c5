#pragma once
// The finish screen: up once the match has ended; its buttons ask the game-state
// controller to replay or go home. It goes as soon as a load starts.
#include "game/framework/CanvasElement.h"

namespace Brakka::UI {

class Finish : public Vessik::UI::CanvasElement {
 public:
  Finish() = default;
  Finish(const Finish& o) : CanvasElement(o) {}

  void Subscribe() override;
  void Unsubscribe() override;

  /// Ignored once a replay or home load is under way: one load per scene.
  void OnReplay();
  void OnLoadHome();

 private:
  void OnLoadStarted();
  bool _loadUnderway = false;
};

}  // namespace Brakka::UI
