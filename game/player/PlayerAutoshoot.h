#pragma once
// Automatic fire: while on, raises Events::FireRequested every frame in which the
// crosshair rests on a living soldier (the root of the object under the
// crosshair carries an enemy that draws automatic fire and is alive). Zombies
// are not fired at.
// The request takes the ordinary firing path (shot lock, ammunition, reloads).
// Sits on the player's node.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Brakka {

class PlayerBehaviour;

class PlayerAutoshoot : public Engine::Behaviour {
 public:
  bool isEnabled = true;
  /// At creation, take isEnabled from the saved automatic-fire setting.
  bool useSavedData = true;
  /// The PlayerBehaviour on the same node, found at creation.
  Engine::Ref<PlayerBehaviour> player;

  PlayerAutoshoot() = default;
  PlayerAutoshoot(const PlayerAutoshoot& o)
      : Engine::Behaviour(o), isEnabled(o.isEnabled), useSavedData(o.useSavedData) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    v("isEnabled", isEnabled);
    v("useSavedData", useSavedData);
  }

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Brakka
