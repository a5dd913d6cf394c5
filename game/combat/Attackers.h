#pragma once
// Some entry points and catalogue events name an attacker by its own class: a
// zone hands `OnBulletHit` a player's bullet, the player announces a strike with
// the zombie that struck, a soldier's gun marks its bullet with the shooter. The
// side that needs such a thing declares it here and the attacker's own folder
// defines it, so the player's folder and the enemies' folder never include each
// other.
#include "engine/math/Vector3.h"
#include "game/combat/Damage.h"

namespace Engine {
class Node;
}

namespace Brakka {

class PlayerBullet;
class ZombieBehaviour;

/// A player bullet's hit: its damage, at its position, along its flight, from
/// its node. Defined with the bullet.
Damage BulletDamage(const PlayerBullet& bullet);

/// Marks the enemy bullet on `bullet` as fired by `master` (the hit marker
/// points toward it). Nothing if `bullet` carries no enemy bullet. Defined with the bullet.
void SetBulletMaster(Engine::Node& bullet, Engine::Node& master);

/// A zombie's strike on a target standing at `point`: the zombie's damage, from
/// the zombie's node, along its facing. Defined with the zombie.
Damage StrikeDamage(const ZombieBehaviour& zombie, Engine::Vector3 point);

/// The zombie whose strike `hit` is (on its source node), or nullptr. Defined with the zombie.
ZombieBehaviour* StrikingZombie(const Damage& hit);

}  // namespace Brakka
