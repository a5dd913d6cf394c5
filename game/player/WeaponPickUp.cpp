/*
 * Moves a weapon between the ground and the player's hand. Creation caches the collider and the
 * weapon that share the node; a touch by a player with room hands the weapon over and hangs the
 * node under the hand, and Drop takes it out again. Both directions raise their event last, so
 * subscribers see the node already placed and the trigger already switched.
 */
#include "game/player/WeaponPickUp.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

WeaponPickUp::WeaponPickUp(const WeaponPickUp& o)
    : Engine::Behaviour(o),
      parentBone(o.parentBone),
      localPosition(o.localPosition),
      localEulerAngles(o.localEulerAngles),
      _collider(o._collider),
      _playerWeapon(o._playerWeapon) {}

Engine::Collider* WeaponPickUp::GetCollider() const { return _collider.Get(); }
PlayerWeapon* WeaponPickUp::GetPlayerWeapon() const { return _playerWeapon.Get(); }

void WeaponPickUp::OnCreate() {
  _collider = GetNode().GetComponent<Engine::Collider>();
  _playerWeapon = GetNode().GetComponent<PlayerWeapon>();
  if (Engine::Collider* c = _collider.Get()) c->isTrigger = true;
  else
    Engine::Log::Error("WeaponPickUp: no collider on '" + GetNode().name +
                       "'; add one (it becomes the pick-up trigger) or the weapon cannot be picked up.");
  if (!_playerWeapon)
    Engine::Log::Error("WeaponPickUp: no PlayerWeapon on '" + GetNode().name + "'; a pick-up needs its weapon.");
}

void WeaponPickUp::OnTriggerEnter(Engine::Collider& other) {
  PlayerBehaviour* player = other.GetNode().GetComponent<PlayerBehaviour>();
  PlayerWeapon* weapon = _playerWeapon.Get();
  // Anything can enter the trigger, so colliders whose own node has no PlayerBehaviour end here.
  if (!player || !weapon || !player->CanPickUpWeapon()) return;

  player->PickUpWeapon(*weapon);
  // Off while carried, or the holder's own collider could set off the pick-up again.
  if (Engine::Collider* c = _collider.Get()) c->SetEnabled(false);
  Engine::Node& node = GetNode();
  node.SetParent(parentBone.Get(), false);
  node.SetLocalPosition(localPosition);
  node.SetLocalEulerAngles(localEulerAngles);
  // Comes after the reparenting, so the weapon finds its new parent in place.
  weapon->UpdateParent();
  OnWeaponPickedUpEvent.Call();
}

void WeaponPickUp::Drop(const Engine::Node& player) {
  Engine::Node& node = GetNode();
  Engine::Vector3 p = node.Position() + player.Forward() * DropDistance;
  // The hand is still the parent here; after SetParent(nullptr) its height could no longer be read
  // through the node.
  if (const Engine::Node* hand = node.Parent()) p.y = hand->Position().y;
  node.SetParent(nullptr);
  node.SetPosition(p);
  if (Engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  OnWeaponDroppedEvent.Call();
}

void WeaponPickUp::VisitFields(Engine::FieldVisitor& v) {
  v("parentBone", parentBone);
  v("localPosition", localPosition);
  v("localEulerAngles", localEulerAngles);
  v("_collider", _collider);
  v("_playerWeapon", _playerWeapon);
}

}  // namespace Brakka
