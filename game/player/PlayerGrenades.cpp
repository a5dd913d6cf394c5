// PlayerBehaviour, grenades: taking one into the hand (its fuse lit there), the
// throw clip's release and end, and the launch velocity along the view.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/grenades/AbstractGrenade.h"
#include "game/player/grenades/GrenadePouch.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

// A level view along +z gives (0, 7, 10); looking straight up gives (0, 17, 0).
Vector3 PlayerBehaviour::GetGreandeVelocity() const {
  const Engine::Camera* camera = Engine::Camera::Main();
  const Vector3 forward = camera ? camera->GetNode().Forward() : GetNode().Forward();
  return forward * 10.0f + Vector3(0, 7, 0);
}

void PlayerBehaviour::OnGrenadeStartThrowRequest() {
  const Engine::Node* prefab = grenadeSettings.GrenadePrefab.Get();
  if (!IsAlive || !prefab || IsThrowingGrenade || IsReloading || IsDrivingVehicle) return;
  // Asked last, so that a request refused above costs no grenade. A player without a GrenadePouch
  // is not limited in number.
  if (GrenadePouch* pouch = GetNode().GetComponent<GrenadePouch>(); pouch && !pouch->TakeOne()) return;
  if (IsAiming) DeactivateAiming();
  if (Engine::Animator* a = _animator.Get()) a->SetTrigger(animationsParameters.standGrenadeTrigger);
  // Blocks shots, reloads, weapon swaps and a second grenade until the throw clip calls
  // GrenadeThrown.
  IsThrowingGrenade = true;

  const Engine::Node* hand = grenadeSettings.GrenadePosition.Get();
  Engine::Node* arm = grenadeSettings.GrenadeArmParent.Get();
  // Without a hand position the grenade appears at the player's own node.
  const Engine::Node& at = hand ? *hand : GetNode();
  Engine::Node& grenade = GetNode().GetScene().Spawn(*prefab, at.Position(), at.Rotation(), arm);
  // The template is kept inactive, so its copy has to be switched on before it is readied.
  grenade.SetActive(true);
  _currentGrenade = Engine::Ref<Engine::Node>(grenade);
  // The fuse starts here, in the hand, not at the release; a grenade held too long goes off before
  // it is thrown.
  if (AbstractGrenade* g = grenade.GetComponent<AbstractGrenade>()) g->OnReady();
  else
    Engine::Log::Error("PlayerBehaviour: grenadeSettings.GrenadePrefab '" + prefab->name +
                       "' has no AbstractGrenade; give the template a PlayerGrenade.");
  Events::PlayerStartGrenadeThrow.Call();
}

void PlayerBehaviour::OnGrenadeFinishThrowRequest() {
  if (!IsThrowingGrenade) return;
  if (Engine::Animator* a = _animator.Get()) a->SetTrigger(animationsParameters.standThrowGrenadeTrigger);
}

void PlayerBehaviour::GrenadeStartFlying() {
  // The reference is empty if the grenade exploded in the hand, and isInHand keeps one that has
  // already left it from being launched again.
  if (Engine::Node* node = _currentGrenade.Get())
    if (AbstractGrenade* g = node->GetComponent<AbstractGrenade>(); g && g->isInHand) g->Throw(GetGreandeVelocity());
  Events::PlayerFinishGreandeThrow.Call();
}

void PlayerBehaviour::GrenadeThrown() { IsThrowingGrenade = false; }

}  // namespace Brakka
