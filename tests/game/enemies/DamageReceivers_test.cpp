// One damage record, one receiver: every kind of hit handed to the receiver
// found on a struck node (the player's body, a soldier's or a zombie's body or
// head zone), and what each does with it: health, death, and the events it raises.
#include <ostream>
#include <string>
#include <vector>

#include "EnemyTestScene.h"
#include "game/combat/Damage.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/ZombieDamagable.h"
#include "game/player/bullets/EnemyBullet.h"
#include "support/EventJournal.h"

namespace {

using namespace EnemyTest;
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

// A zone, or the enemy's own node (a car against its capsule, a blast finding it).
enum class Target { Player, SoldierBody, SoldierHead, Soldier, ZombieBody, ZombieHead, Zombie };

struct HitCase {
  const char* name;
  Target target;
  DamageKind kind;
  float amount;
  /// Where the hit lands, metres from the target's feet along +Z (a grenade's
  /// blast reaches the player only within 2 m).
  float distance;
  float hpAfter;
  bool dies;
  /// The catalogue events raised, in order (PlayerChangedHP first on the player).
  std::vector<std::string> events;
  bool playerDrives = false;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class DamageReceiverTest : public EnemyScene, public testing::WithParamInterface<HitCase> {};

using K = DamageKind;
using T = Target;

// Body zones multiply a bullet by 2, head zones by 3; nothing else is scaled.
TEST_P(DamageReceiverTest, EachKindOnEachReceiver) {
  const HitCase& c = GetParam();
  PlayerBehaviour& player = AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);  // the enemies neither see nor hear the player
  SoldierRig soldier = AddSoldier({-3, 0, 0});
  ZombieRig zombie = AddZombie({3, 0, 0});
  soldier.body->GetComponent<EnemyDamagable>()->_damageMultiplier = 2;
  soldier.head->GetComponent<EnemyDamagable>()->_damageMultiplier = 3;
  zombie.body->GetComponent<ZombieDamagable>()->_damageMultiplier = 2;
  zombie.head->GetComponent<EnemyDamagable>()->_damageMultiplier = 3;
  Start();

  const bool onSoldier = c.target == T::SoldierBody || c.target == T::SoldierHead || c.target == T::Soldier;
  const bool onZombie = c.target == T::ZombieBody || c.target == T::ZombieHead || c.target == T::Zombie;
  const bool onHead = c.target == Target::SoldierHead || c.target == Target::ZombieHead;
  const bool onItself = c.target == Target::Soldier || c.target == Target::Zombie;
  const EnemyRigParts& rig = onSoldier ? static_cast<const EnemyRigParts&>(soldier) : zombie;
  Node* struck = onItself ? rig.node : onHead ? rig.head : rig.body;
  if (c.target == Target::Player) struck = playerRig.node;
  player.IsDrivingVehicle = c.playerDrives;
  const EnemyCore* enemy = onSoldier ? static_cast<const EnemyCore*>(soldier.soldier)
                                     : (onZombie ? zombie.zombie : nullptr);
  DamageReceiver* receiver = FindDamageReceiver(*struck);
  ASSERT_NE(receiver, nullptr);

  // The source is what the catalogue's hit events name: the zombie for a strike,
  // an enemy bullet for a bullet on the player.
  Node* source = zombie.node;
  if (c.target == Target::Player && c.kind == DamageKind::Bullet)
    source = &scene.Spawn(*soldier.bulletTemplate, Vector3{0, 50, 0}, Quaternion::Identity());
  const Vector3 feet = struck->Root()->Position();
  Damage hit{c.amount, c.kind, source, feet + Vector3{0, 0, c.distance}, Vector3::Forward()};

  EnemyBullet* payloadBullet = nullptr;
  ZombieBehaviour* payloadZombie = nullptr;
  struct Payloads {
    EnemyBullet** bullet;
    ZombieBehaviour** zombie;
    void Bullet(EnemyBullet* b) { *bullet = b; }
    void Zombie(ZombieBehaviour* z) { *zombie = z; }
  } payloads{&payloadBullet, &payloadZombie};
  namespace V = Vessik::Core;
  V::Events::PlayerBulletHit += V::Event<EnemyBullet*>::Listener::Of<&Payloads::Bullet>(&payloads);
  V::Events::PlayerZombieHit += V::Event<ZombieBehaviour*>::Listener::Of<&Payloads::Zombie>(&payloads);
  TestSupport::EventJournal journal({&V::Events::PlayerChangedHP, &V::Events::EnemyHeadshot,
                                     &V::Events::ZombieHeadshot, &V::Events::PlayerDied});
  receiver->TakeDamage(hit);
  std::vector<std::string> raised = journal.names;
  V::Events::PlayerBulletHit -= V::Event<EnemyBullet*>::Listener::Of<&Payloads::Bullet>(&payloads);
  V::Events::PlayerZombieHit -= V::Event<ZombieBehaviour*>::Listener::Of<&Payloads::Zombie>(&payloads);
  if (payloadBullet) raised.push_back("PlayerBulletHit");
  if (payloadZombie) raised.push_back("PlayerZombieHit");

  if (enemy) {
    EXPECT_FLOAT_EQ(enemy->hp, c.hpAfter);
    EXPECT_EQ(!enemy->IsAlive(), c.dies);
    EXPECT_FLOAT_EQ(player.hp, 100) << "a hit on an enemy leaves the player alone";
  } else {
    EXPECT_FLOAT_EQ(player.hp, c.hpAfter);
    EXPECT_EQ(!player.IsAlive, c.dies);
  }
  EXPECT_EQ(raised, c.events);
  if (payloadBullet) {
    EXPECT_EQ(&payloadBullet->GetNode(), source) << "the hit marker points at this bullet";
  }
  if (payloadZombie) {
    EXPECT_EQ(payloadZombie, zombie.zombie);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamageReceiverTest,
    testing::Values(
        HitCase{"PlayerBullet", T::Player, K::Bullet, 10, 0, 90, false, {"PlayerChangedHP", "PlayerBulletHit"}},
        HitCase{"PlayerStrike", T::Player, K::Strike, 5, 0, 95, false, {"PlayerChangedHP", "PlayerZombieHit"}},
        HitCase{"PlayerBlastClose", T::Player, K::GrenadeBlast, 0, 1.99f, 100, true, {"PlayerDied"}},
        HitCase{"PlayerBlastFar", T::Player, K::GrenadeBlast, 0, 2, 100, false, {}},
        HitCase{"PlayerVehicle", T::Player, K::Vehicle, 20, 0, 80, false, {"PlayerChangedHP"}},
        HitCase{"PlayerZone", T::Player, K::Zone, 3, 0, 97, false, {"PlayerChangedHP"}},
        HitCase{"PlayerFallKills", T::Player, K::Fall, 150, 0, 0, true, {"PlayerChangedHP", "PlayerDied"}},
        HitCase{"SoldierBodyBullet", T::SoldierBody, K::Bullet, 10, 0, 80, false, {}},
        HitCase{"SoldierBodyStrike", T::SoldierBody, K::Strike, 10, 0, 90, false, {}},
        HitCase{"SoldierBodyBlast", T::SoldierBody, K::GrenadeBlast, 0, 0, 100, true, {}},
        HitCase{"SoldierBodyCarNobodyDrives", T::SoldierBody, K::Vehicle, 0, 0, 100, true, {}},
        HitCase{"SoldierBodyDrivenCar", T::SoldierBody, K::Vehicle, 0, 0, 100, true, {}, true},
        HitCase{"SoldierDrivenCar", T::Soldier, K::Vehicle, 0, 0, 100, true, {}, true},
        HitCase{"SoldierBullet", T::Soldier, K::Bullet, 10, 0, 90, false, {}},
        HitCase{"SoldierBlast", T::Soldier, K::GrenadeBlast, 0, 0, 100, true, {}},
        HitCase{"SoldierBodyZone", T::SoldierBody, K::Zone, 5, 0, 95, false, {}},
        HitCase{"SoldierBodyFall", T::SoldierBody, K::Fall, 100, 0, 0, true, {}},
        HitCase{"SoldierHeadBullet", T::SoldierHead, K::Bullet, 10, 0, 70, false, {"EnemyHeadshot"}},
        HitCase{"SoldierHeadZone", T::SoldierHead, K::Zone, 5, 0, 95, false, {}},
        HitCase{"ZombieBodyBullet", T::ZombieBody, K::Bullet, 10, 0, 80, false, {}},
        HitCase{"ZombieBodyBlast", T::ZombieBody, K::GrenadeBlast, 0, 0, 100, true, {}},
        HitCase{"ZombieBodyZone", T::ZombieBody, K::Zone, 5, 0, 95, false, {}},
        HitCase{"ZombieCarNobodyDrives", T::Zombie, K::Vehicle, 0, 0, 100, true, {}},
        HitCase{"ZombieDrivenCar", T::Zombie, K::Vehicle, 0, 0, 100, true, {}, true},
        HitCase{"ZombieHeadBullet", T::ZombieHead, K::Bullet, 40, 0, -20, true, {"ZombieHeadshot"}},
        HitCase{"ZombieHeadStrike", T::ZombieHead, K::Strike, 5, 0, 95, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
