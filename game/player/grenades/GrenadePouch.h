#pragma once
// How many grenades the player carries, and the ground item that adds to it.
// A stop-gap until the loot layer counts grenades itself: with a GrenadePouch on
// the player's node a grenade can be taken only while Count > 0, and taking one
// uses it up; a player without a pouch has as many as it likes (tests, the
// benchmark).
#include "engine/core/Behaviour.h"

namespace Brakka {

class GrenadePouch : public Engine::Behaviour {
 public:
  int Count = 0;

  /// Uses up one grenade: false (and nothing used) when there is none.
  bool TakeOne();

  void VisitFields(Engine::FieldVisitor& v) override { v("Count", Count); }
  void Validate() override;
};

/// A grenade lying on the ground: a trigger on its node that, when the player
/// (a node with a GrenadePouch) walks into it, adds `amount` grenades and removes
/// the item.
class GrenadePickUp : public Engine::Behaviour {
 public:
  int amount = 1;

  void VisitFields(Engine::FieldVisitor& v) override { v("amount", amount); }

 protected:
  void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Brakka
