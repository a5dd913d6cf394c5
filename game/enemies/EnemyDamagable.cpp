/*
 * Links hit zones to their soldier: the owner is looked up through the ancestors at each call, not
 * stored.
 */
#include "game/enemies/EnemyDamagable.h"

#include "engine/core/Node.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/framework/Events.h"

namespace Brakka {

EnemyCore* EnemyDamagable::Owner() const { return GetNode().GetComponentInParent<EnemyBehaviour>(true); }

void EnemyDamagableHead::AnnounceHeadshot() { Vessik::Core::Events::EnemyHeadshot.Call(); }

}  // namespace Brakka
