#pragma once
// Freezes the game while the device has no internet connection: the overlay `UI`
// is shown and the time scale set to 0 (game-time waits, such as the loading
// screen's, stand still); when the connection returns the overlay goes and the
// time scale is 1 again. Asks every frame, but changes the overlay and the time
// scale only when the answer changes, so anything else that sets the time scale
// is not overridden every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace Brakka::UI::Menu {

class GameMenu : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Node> UI;

  GameMenu() = default;
  GameMenu(const GameMenu& o) : Behaviour(o), UI(o.UI) {}

  void VisitFields(Engine::FieldVisitor& v) override { v("UI", UI); }

 protected:
  void OnFrame() override;

 private:
  int reachable_ = -1;  // last answer: -1 not asked yet, 0 no, 1 yes
};

}  // namespace Brakka::UI::Menu
