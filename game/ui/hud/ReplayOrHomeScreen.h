#pragma once
// What the pause and finish screens share: buttons that ask the game-state
// controller to replay the location or go home, one load per scene however often
// they are clicked, and the screen going as soon as a load starts.
#include "game/framework/CanvasElement.h"

namespace Brakka::UI {

class ReplayOrHomeScreen : public Vessik::UI::CanvasElement {
 public:
  ReplayOrHomeScreen() = default;
  ReplayOrHomeScreen(const ReplayOrHomeScreen& o) : CanvasElement(o) {}

  /// Ignored once a replay or home load is under way.
  void OnReplay();
  void OnLoadHome();

 protected:
  /// For the screens' Subscribe and Unsubscribe: hide on a replay or a home load.
  void SubscribeLoads();
  void UnsubscribeLoads();
  bool LoadUnderway() const { return _loadUnderway; }

 private:
  void OnLoadStarted();
  bool _loadUnderway = false;
};

}  // namespace Brakka::UI
