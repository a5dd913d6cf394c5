#pragma once
// The return to the menu after the player's death: on the first frame in which
// the player is no longer alive it asks the game-state controller to finish the
// match (which the death has normally done already); MatchEnd then shows the
// finish screen, the ad and the menu, once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Brakka {
class PlayerBehaviour;
}

class PlayerHPMax : public Engine::Behaviour {
 public:
  /// The player; the scene's one player (PlayerBehaviour::instance) when empty at start.
  Engine::Ref<Brakka::PlayerBehaviour> playerBehaviour;

  void VisitFields(Engine::FieldVisitor& v) override { v("playerBehaviour", playerBehaviour); }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  bool asked_ = false;
};
