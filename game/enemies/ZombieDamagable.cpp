/*
 * Finds the zombie that owns a struck collider by searching from the zone's node up through its
 * ancestors, and raises the event for head hits.
 */
#include "game/enemies/ZombieDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

EnemyCore* ZombieDamagable::Owner() const { return GetNode().GetComponentInParent<ZombieBehaviour>(true); }

EnemyCore* ZombieDamagableHead::Owner() const { return GetNode().GetComponentInParent<ZombieBehaviour>(true); }

void ZombieDamagableHead::AnnounceHeadshot() { Vessik::Core::Events::ZombieHeadshot.Call(); }

}  // namespace Brakka
