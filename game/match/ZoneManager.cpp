/*
 * Shrinks the safe volume and tracks who is outside it. Trigger events set the state: ZoneType for
 * the player and OutZoneEnemys for soldiers. OnFrame then uses ZoneType to hurt the player each
 * unpaused frame, while a soldier is wounded straight from the exit event, before it joins the
 * list.
 */
#include "game/match/ZoneManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/Damage.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/gamestate/GameManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"

namespace Brakka {

using Engine::Node;
using Engine::Vector3;

namespace {

// A time scale of zero counts as a pause too, since the per-frame steps do not use the frame time
// and would otherwise go on.
bool MatchPaused(const Engine::World& world) { return GameManager::IsGamePaused || world.Time().timeScale <= 0; }

std::string Format(Vector3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

Node* ZoneManager::FindPlayerObject() {
  // The reference is searched for again only when empty, which lets a replaced player object be
  // picked up.
  if (!PlayerObject) PlayerObject = GetNode().GetScene().FindWithTag("Player");
  return PlayerObject.Get();
}

bool ZoneManager::IsOutside(const Node& soldier) const {
  return std::any_of(OutZoneEnemys.begin(), OutZoneEnemys.end(),
                     [&](const Engine::Ref<Node>& n) { return n.Get() == &soldier; });
}

void ZoneManager::OnFrame() {
  Node* playerNode = FindPlayerObject();
  if (playerNode && Engine::Log::Enabled(Engine::LogLevel::Debug))
    Engine::Log::Debug("ZoneManager: player at " + Format(playerNode->Position()));
  // A soldier removed outside (dead and gone) is no longer out there.
  std::erase_if(OutZoneEnemys, [](const Engine::Ref<Node>& r) { return !r; });
  // Placed after the clean-up, so the list drops removed soldiers even during a pause.
  if (MatchPaused(GetWorld())) return;

  Node& node = GetNode();
  if (shrinking_) {
    const Vector3 s = node.LocalScale();
    // Only x is tested, although z shrinks by the same step. From an x scale of 1 with Value
    // 0.0001, the limit of 0.001 is reached after roughly 9990 frames; shrinking_ then stays
    // false.
    if (s.x - Value > MinScale)
      node.SetLocalScale({s.x - Value, Height, s.z - Value});
    else
      shrinking_ = false;
  }

  if (!ZoneType) return;
  PlayerBehaviour* target = player.Get();
  // The player field takes precedence; the tagged object is only the fallback.
  if (!target && playerNode) target = playerNode->GetComponent<PlayerBehaviour>();
  if (!target) return;
  if (DamageReceiver* receiver = FindDamageReceiver(target->GetNode())) {
    Node& victim = target->GetNode();
    // With DamagePoint 4 each frame sends 0.25 damage, so a larger value hurts less.
    receiver->TakeDamage({1 / DamagePoint, DamageKind::Zone, node, victim.Position(), {}});
  }
}

void ZoneManager::OnTriggerExit(Engine::Collider& other) {
  Node& n = other.GetNode();
  if (&n == FindPlayerObject()) {
    ZoneType = true;
    return;
  }
  // Both the tag and the component are required, so other objects crossing the edge are not
  // counted.
  if (n.tag != "EnemyCountTag" || !n.GetComponent<EnemyBehaviour>()) return;
  // A soldier already outside is not wounded again by a second collider of its own leaving.
  if (IsOutside(n)) return;
  EnemyDamage(true, other);
  // Added even when EnemyDamage did nothing because the soldier was dead; OnFrame drops the entry
  // once its node is gone.
  OutZoneEnemys.emplace_back(n);
}

void ZoneManager::OnTriggerEnter(Engine::Collider& other) {
  Node& n = other.GetNode();
  if (&n == FindPlayerObject()) ZoneType = false;
  if (!n.GetComponent<EnemyBehaviour>()) return;
  // Only a soldier that was outside comes back in; the others leave the count alone.
  std::erase_if(OutZoneEnemys, [&](const Engine::Ref<Node>& r) { return !r || r.Get() == &n; });
}

void ZoneManager::EnemyDamage(bool inUse, Engine::Collider& other) {
  if (!inUse) return;
  Node& soldierNode = other.GetNode();
  EnemyBehaviour* enemy = soldierNode.GetComponent<EnemyBehaviour>();
  if (!enemy || !enemy->IsAlive()) return;

  // The cast drops the fraction: health 80.5 becomes 30. This loss comes before the wound and does
  // not pass through a damage receiver.
  enemy->SetHP(static_cast<int>(enemy->hp - static_cast<float>(LeaveHealthCost)));
  Engine::Log::Error("ZoneManager: '" + soldierNode.name + "' left the zone, health " +
                     std::to_string(static_cast<int>(enemy->hp)));

  const PlayerBullet* bullet = playerBullet.Get();
  // A bullet damage of 20 gives a wound of 2; without a bullet the record still goes out with 0.
  const Damage wound{bullet ? bullet->damage * WoundShare : 0,
                     DamageKind::Zone,
                     GetNode(),
                     soldierNode.Position() + Vector3{0, 1, 0},
                     {}};
  // The soldier takes hits through its hit zones; one without any is hurt directly.
  if (DamageReceiver* receiver = soldierNode.GetComponentInChildren<DamageReceiver>())
    receiver->TakeDamage(wound);
  else
    enemy->TakeDamage(wound, 1);
}

void ZoneManager::Validate() {
  // The negated test also catches NaN, and zero is refused because OnFrame divides by this value.
  if (!(DamagePoint > 0)) {
    Engine::Log::Error("ZoneManager: DamagePoint must be above 0 (it divides the damage); using 1.");
    DamagePoint = 1;
  }
  if (!(Value >= 0)) {
    Engine::Log::Error("ZoneManager: Value (the shrink per frame) cannot be negative; using 0.");
    Value = 0;
  }
}

void ZoneManager::VisitFields(Engine::FieldVisitor& v) {
  v("playerBullet", playerBullet);
  for (auto& n : OutZoneEnemys) v("OutZoneEnemys", n);
  v("PlayerObject", PlayerObject);
  v("player", player);
  v("DamagePoint", DamagePoint);
  v("ZoneType", ZoneType);
  v("Value", Value);
  v("Height", Height);
}

}  // namespace Brakka
