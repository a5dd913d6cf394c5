/*
 * Turns the player's current crosshair hit into a fire request: OnFrame reads FireHitObject from
 * the PlayerBehaviour that OnCreate found, and looks for the enemy on the hit object's root, since
 * the hit itself may be a child node.
 */
#include "game/player/PlayerAutoshoot.h"

#include "engine/core/Node.h"
#include "game/combat/EnemyTarget.h"
#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

void PlayerAutoshoot::OnCreate() {
  player = GetNode().GetComponent<PlayerBehaviour>();
  if (useSavedData) isEnabled = SaveLoad::IsAutoShoot();
}

void PlayerAutoshoot::OnFrame() {
  if (!isEnabled) return;
  const PlayerBehaviour* p = player.Get();
  if (!p) return;
  Engine::Node* hit = p->FireHitObject.Get();
  if (!hit) return;
  const EnemyTarget* enemy = hit->Root()->GetComponent<EnemyTarget>();
  if (enemy && enemy->DrawsAutomaticFire() && enemy->IsAlive()) Vessik::Core::Events::FireRequested.Call();
}

}  // namespace Brakka
