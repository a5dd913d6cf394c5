#pragma once
// A weapon that can lie on the ground and be picked up by walking into it. It
// sits on the weapon's node beside its PlayerWeapon and a collider, which it
// keeps as a trigger volume: enabled while the weapon lies on the ground,
// disabled while the player carries it.
//
// Picked up: the weapon goes into the player's first empty slot (nothing
// happens with all slots full), hangs under `parentBone` at the given placement
// and is drawn. Dropped (PlayerBehaviour::DropWeapon): it is put down 3 metres
// in front of the player at the height of the hand, keeping its ammunition.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/framework/Event.h"

namespace Engine {
class Collider;
class Node;
}  // namespace Engine

namespace Brakka {

class PlayerWeapon;

class WeaponPickUp : public Engine::Behaviour {
 public:
  /// How far in front of the player a dropped weapon lands, metres.
  static constexpr float DropDistance = 3;

  /// The player's bone that holds the weapon once picked up.
  Engine::Ref<Engine::Node> parentBone;
  /// The weapon's placement under parentBone (metres, Euler degrees).
  Engine::Vector3 localPosition;
  Engine::Vector3 localEulerAngles;

  /// Raised after the weapon has been attached to the hand, and after it has
  /// been put down. Per pick-up: subscribers of one weapon are not copied to
  /// another.
  Vessik::Core::Event<> OnWeaponPickedUpEvent{"OnWeaponPickedUpEvent"};
  Vessik::Core::Event<> OnWeaponDroppedEvent{"OnWeaponDroppedEvent"};

  WeaponPickUp() = default;
  /// Copies the placement and the collider and weapon handles (a spawn remaps
  /// them onto the copy's own, which matters for a carried weapon: its node is
  /// inactive, so the copy's creation step does not run until it is dropped).
  /// The copy starts with no subscribers.
  WeaponPickUp(const WeaponPickUp& o);

  /// Puts the weapon down in front of `player` (see above), detached from the
  /// hand, with its trigger enabled. Called by PlayerBehaviour::DropWeapon.
  void Drop(const Engine::Node& player);

  Engine::Collider* GetCollider() const;
  PlayerWeapon* GetPlayerWeapon() const;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  Engine::Ref<Engine::Collider> _collider;
  Engine::Ref<PlayerWeapon> _playerWeapon;
};

}  // namespace Brakka
