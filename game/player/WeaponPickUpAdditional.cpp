/*
 * Switches a weapon's animator and scale by listening to the two events of the WeaponPickUp on its
 * node. Creation finds both components and subscribes, and destruction unsubscribes the same two
 * listeners. Creation itself sets neither scale nor animator, so the node's authored state stands
 * until the first event.
 */
#include "game/player/WeaponPickUpAdditional.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/player/WeaponPickUp.h"

namespace Brakka {

using Listener = Vessik::Core::Event<>::Listener;

void WeaponPickUpAdditional::OnCreate() {
  _animator = GetNode().GetComponent<Engine::Animator>();
  pickUp_ = GetNode().GetComponent<WeaponPickUp>();
  WeaponPickUp* pickUp = pickUp_.Get();
  if (!pickUp) {
    Engine::Log::Error("WeaponPickUpAdditional: no WeaponPickUp on '" + GetNode().name +
                       "'; add the WeaponPickUp first.");
    return;
  }
  pickUp->OnWeaponPickedUpEvent += Listener::Of<&WeaponPickUpAdditional::OnPickedUp>(this);
  pickUp->OnWeaponDroppedEvent += Listener::Of<&WeaponPickUpAdditional::OnDropped>(this);
}

void WeaponPickUpAdditional::OnDestroy() {
  // The pick-up may already be gone when this runs, and then there is nothing to unsubscribe from.
  if (WeaponPickUp* pickUp = pickUp_.Get()) {
    pickUp->OnWeaponPickedUpEvent -= Listener::Of<&WeaponPickUpAdditional::OnPickedUp>(this);
    pickUp->OnWeaponDroppedEvent -= Listener::Of<&WeaponPickUpAdditional::OnDropped>(this);
  }
}

void WeaponPickUpAdditional::OnPickedUp() {
  // Stopped in the hand so that the animation does not work against the placement given by the
  // pick-up.
  if (Engine::Animator* a = _animator.Get()) a->SetEnabled(false);
  GetNode().SetLocalScale({HandScale, HandScale, HandScale});
}

void WeaponPickUpAdditional::OnDropped() {
  if (Engine::Animator* a = _animator.Get()) a->SetEnabled(true);
  GetNode().SetLocalScale({GroundScale, GroundScale, GroundScale});
}

void WeaponPickUpAdditional::VisitFields(Engine::FieldVisitor& v) {
  v("_animator", _animator);
  v("pickUp_", pickUp_);
}

}  // namespace Brakka
