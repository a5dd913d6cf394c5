#pragma once
// A minimal on-screen line of the player's health and ammunition, until the
// heads-up display arrives. It rewrites the line when the player announces a
// change (Events::PlayerChangedHP and the weapon events: a shot, a reload, a
// weapon drawn, put away, picked up or dropped) and when it starts; it never
// polls. Ammunition picked up without a weapon event shows at the next one.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Brakka {

class PlayerBehaviour;
class PlayerWeapon;

class ArenaReadout : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> label;
  /// The player whose state the line shows, set by the scene builder.
  Engine::Ref<PlayerBehaviour> player;

  ArenaReadout() = default;
  /// The copy subscribes itself when it is created.
  ArenaReadout(const ArenaReadout& o) : Engine::Behaviour(o), label(o.label), player(o.player) {}

  /// Writes the line from the player's current health and weapon.
  void Refresh();

  void VisitFields(Engine::FieldVisitor& v) override {
    v("label", label);
    v("player", player);
  }

 protected:
  void OnCreate() override;
  void OnStart() override { Refresh(); }
  void OnDestroy() override;

 private:
  void OnWeaponEvent(PlayerWeapon*) { Refresh(); }
  bool subscribed_ = false;
};

}  // namespace Brakka
