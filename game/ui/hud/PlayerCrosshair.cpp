/*
 * Chooses between the two crosshair images once per frame. OnStart takes the player, OnFrame
 * passes its state to LookFor, and the result is applied to the nodes of the images. LookFor
 * changes nothing itself, so the rules of visibility can be followed apart from the scene.
 */
#include "game/ui/hud/PlayerCrosshair.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka::UI {

void PlayerCrosshair::VisitFields(Engine::FieldVisitor& v) {
  HudIndicator::VisitFields(v);
  v("peacefulCrosshair", peacefulCrosshair);
  v("enemyCrosshair", enemyCrosshair);
  v("showCrosshairWhileRunning", showCrosshairWhileRunning);
}

void PlayerCrosshair::OnStart() { _player = PlayerBehaviour::instance; }

PlayerCrosshair::Look PlayerCrosshair::LookFor(const PlayerBehaviour& p, bool showWhileRunning) {
  const PlayerWeapon* weapon = p.CurrentWeaponBehaviour();
  // Only aiming through such a scope hides the crosshair; the same weapon held without aiming
  // keeps it.
  const bool scoped = p.IsAiming && weapon && weapon->ScopeSettings.IsFPS;
  const bool visible = (showWhileRunning || !p.IsRunning) && !p.IsUnarmedMode && !p.IsThrowingGrenade &&
                       !p.IsDrivingVehicle && !scoped;
  if (!visible) return {};
  const Engine::Node* hit = p.FireHitObject.Get();
  // Searching the parents lets a hit on a child node, such as one limb, count for the whole enemy.
  const bool overEnemy =
      hit && (hit->GetComponentInParent<EnemyBehaviour>(true) || hit->GetComponentInParent<ZombieBehaviour>(true));
  return {!overEnemy, overEnemy};
}

void PlayerCrosshair::OnFrame() {
  const PlayerBehaviour* player = _player.Get();
  if (!player || !player->IsAlive) return;  // after death the images keep their last state
  const Look look = LookFor(*player, showCrosshairWhileRunning);
  // The node is switched only when its state differs from the wanted one, so an unchanged look
  // causes no SetActive call.
  if (Engine::Image* i = peacefulCrosshair.Get(); i && i->GetNode().ActiveSelf() != look.peaceful)
    i->GetNode().SetActive(look.peaceful);
  if (Engine::Image* i = enemyCrosshair.Get(); i && i->GetNode().ActiveSelf() != look.enemy)
    i->GetNode().SetActive(look.enemy);
}

}  // namespace Brakka::UI
