/*
 * Turns each hit on the player into a short-lived marker that points at its source. The two event
 * handlers differ only in how they find the attacker's world position; both then call AddMarker,
 * which converts it to the player's space, gets the turn from MarkerAngle and spawns the copy.
 */
#include "game/ui/hud/PlayerHitMarker.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/EnemyBullet.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;

void PlayerHitMarker::VisitFields(Engine::FieldVisitor& v) {
  HudIndicator::VisitFields(v);
  v("hitMarkerPrefab", hitMarkerPrefab);
  v("player", player);
}

void PlayerHitMarker::OnStart() {
  // A node set in the scene wins over the running player. If neither exists, AddMarker returns
  // nullptr for each hit.
  if (!player && PlayerBehaviour::instance) player = &PlayerBehaviour::instance->GetNode();
}

void PlayerHitMarker::Subscribe() {
  HudIndicator::Subscribe();
  Events::PlayerBulletHit += Event<EnemyBullet*>::Listener::Of<&PlayerHitMarker::OnPlayerBulletHit>(this);
  Events::PlayerZombieHit += Event<ZombieBehaviour*>::Listener::Of<&PlayerHitMarker::OnPlayerZombieHit>(this);
}

void PlayerHitMarker::Unsubscribe() {
  HudIndicator::Unsubscribe();
  Events::PlayerBulletHit -= Event<EnemyBullet*>::Listener::Of<&PlayerHitMarker::OnPlayerBulletHit>(this);
  Events::PlayerZombieHit -= Event<ZombieBehaviour*>::Listener::Of<&PlayerHitMarker::OnPlayerZombieHit>(this);
}

void PlayerHitMarker::OnPlayerBulletHit(EnemyBullet* bullet) {
  if (!bullet) return;
  // A soldier removed while its bullet flew: the muzzle where the shot left is
  // the last place the shooter was seen.
  const Engine::Node* gun = bullet->MasterOfBullet.Get();
  AddMarker(gun ? gun->Position() : bullet->_startPosition);
}

void PlayerHitMarker::OnPlayerZombieHit(ZombieBehaviour* zombie) {
  if (zombie) AddMarker(zombie->GetNode().Position());
}

float PlayerHitMarker::MarkerAngle(Engine::Vector3 local) {
  // Height (y) plays no part. The minus is needed because a positive turn about z runs
  // counter-clockwise: an attacker ahead and to the right at (1, 0, 1) gives 45 degrees, and -45
  // tips the upward image to the right.
  return -std::atan2(local.x, local.z) * 57.29578f;
}

Engine::Node* PlayerHitMarker::AddMarker(Engine::Vector3 source) {
  const Engine::Node* prefab = hitMarkerPrefab.Get();
  const Engine::Node* self = player.Get();
  if (!prefab || !self) return nullptr;
  const float angle = MarkerAngle(self->InverseTransformPoint(source));
  Engine::Node& marker = GetNode().GetScene().Spawn(*prefab, &GetNode());
  // The turn is set once, at the moment of the hit, and is not updated here when the player turns
  // afterwards.
  marker.SetLocalRotation(Engine::Quaternion::Euler({0, 0, angle}));
  marker.RemoveAfter(MarkerLifeTime);
  return &marker;
}

}  // namespace Brakka::UI
