// The soldier's gun, the hit zones of both enemies (struck by real flying player
// bullets) and the health bars.
#include "EnemyTestScene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Image.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/EnemyHealthBar.h"
#include "game/enemies/EnemyWeapon.h"
#include "game/enemies/ZombieDamagable.h"
#include "game/framework/Events.h"
#include "game/player/bullets/EnemyBullet.h"
#include "game/player/bullets/PlayerBullet.h"
#include "support/EventJournal.h"

using namespace EnemyTest;
using Vessik::Core::Events;

namespace {
// googletest takes ownership of the environment, so nothing here may delete it. The variable
// exists so that the registration runs during static initialisation, before the first test starts.
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

// Looks only at the scene's root nodes, so a bullet left parented under the gun would not be found
// and the count in the test below would fail.
std::vector<Node*> Clones(const Scene& scene, std::string_view name) {
  std::vector<Node*> out;
  for (Node* r : scene.Roots())
    if (r->name == name) out.push_back(r);
  return out;
}

TEST(EnemyWeaponTest, FiresOncePerShootFrequency) {
  World world;
  Scene& scene = world.ActiveScene();
  Node& bulletTemplate = BuildEnemyBulletTemplate(scene);
  Node& gun = scene.CreateNode("Gun");
  Node& muzzle = scene.CreateNode("Muzzle", &gun);
  // The muzzle sits at height 1, the same as the targets, so the aim is purely horizontal: from
  // (0, 1, 0) to (10, 1, 0) is +X, which makes the dot product with Right equal to 1.
  muzzle.SetLocalPosition({0, 1, 0});
  auto& flash = muzzle.AddComponent<ParticleSystem>([](ParticleSystem& p) { p.looping = false; });
  EnemyWeapon& weapon = gun.AddComponent<EnemyWeapon>([&](EnemyWeapon& w) {
    w.BulletPrefab = &bulletTemplate;
    w.BulletPosition = &muzzle;
    w.FireParticleSystem = &flash;
    w.ShootFrequency = 0.5f;
  });
  world.RunFrames(1);

  ASSERT_TRUE(weapon.Fire({10, 1, 0}));
  EXPECT_FALSE(weapon.CanShoot);
  EXPECT_TRUE(flash.IsEmitting());
  auto bullets = Clones(scene, "EnemyBullet(Clone)");
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_EQ(bullets[0]->Parent(), nullptr);
  EXPECT_EQ(bullets[0]->GetComponent<EnemyBullet>()->MasterOfBullet.Get(), &gun);
  EXPECT_NEAR(Vector3::Dot(bullets[0]->Forward(), Vector3::Right()), 1, 1e-4f) << "spawned facing the target";
  const Vector3 aimed = muzzle.Forward();

  // Stopped by hand so that a refused shot which restarted the flash would show. The second target
  // lies on the opposite side for the same reason: a muzzle that turned would no longer match the
  // saved direction.
  flash.Stop();
  EXPECT_FALSE(weapon.Fire({-10, 1, 0}));
  EXPECT_EQ(Clones(scene, "EnemyBullet(Clone)").size(), 1u);
  EXPECT_EQ(muzzle.Forward(), aimed) << "a refused shot does not turn the muzzle";
  EXPECT_FALSE(flash.IsEmitting());

  // The pause is 0.5 s, or 30 frames of 1/60 s. 27 frames fall clearly short of it and 32 clearly
  // pass it, so rounding in the summed time cannot tip either check.
  world.RunFrames(27);  // 0.45 s
  EXPECT_FALSE(weapon.CanShoot);
  world.RunFrames(5);
  EXPECT_TRUE(weapon.CanShoot);
  EXPECT_TRUE(weapon.Fire({-10, 1, 0}));
}

// Enemies start with 100 hp and the bullet carries 20, so a living target ends at 100 - 20 *
// multiplier: 2.5 leaves 50 and 3 leaves 40. The rows with deadFirst keep 100, because neither the
// grenade death nor the later bullet lowers hp, yet a head hit still raises its event.
struct ZoneCase {
  const char* name;
  bool zombie;
  bool head;
  float multiplier;
  bool deadFirst;
  float hpAfter;
  const char* headshotEvent;  // nullptr: none
};

class HitZoneTest : public EnemyScene, public ::testing::WithParamInterface<ZoneCase> {};

// A player bullet flies from 5 m in front into the zone.
TEST_P(HitZoneTest, BulletDamageTimesMultiplier) {
  const ZoneCase& c = GetParam();
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  // Both rigs are reduced to their common parts so that the zone is picked by one expression.
  // Exactly one of the two behaviour pointers is set, and later code chooses by testing the zombie
  // pointer.
  EnemyRigParts parts;
  ZombieBehaviour* zombie = nullptr;
  EnemyBehaviour* soldier = nullptr;
  if (c.zombie) {
    ZombieRig z = AddZombie({0, 0, 0});
    zombie = z.zombie;
    parts = z;
  } else {
    SoldierRig s = AddSoldier({0, 0, 0});
    soldier = s.soldier;
    parts = s;
  }
  Node& zone = c.head ? *parts.head : *parts.body;
  // A component the zone lacks comes back null, and dynamic_cast of null is null, so the loop sets
  // the multiplier on whichever kind is present.
  for (Component* comp : {static_cast<Component*>(zone.GetComponent<EnemyDamagable>()),
                          static_cast<Component*>(zone.GetComponent<ZombieDamagable>())}) {
    if (auto* e = dynamic_cast<EnemyDamagable*>(comp)) e->_damageMultiplier = c.multiplier;
    if (auto* z = dynamic_cast<ZombieDamagable*>(comp)) z->_damageMultiplier = c.multiplier;
  }
  Start();
  if (c.deadFirst) {
    if (zombie) zombie->OnGrenadeHit(nullptr);
    else soldier->OnGrenadeHit(nullptr);
  }
  // Created after the optional grenade, so the journal holds only what the bullet raises.
  TestSupport::EventJournal journal({&Events::EnemyHeadshot, &Events::ZombieHeadshot});

  const Vector3 target = zone.Position();
  Node& shot = scene.CreateNode("Shot");
  // The shot starts 5 m along +Z and is yawed by 180 degrees, so it flies back along -Z into the
  // zone.
  shot.SetPosition(target + Vector3(0, 0, 5));
  shot.SetEulerAngles({0, 180, 0});
  shot.AddComponent<PlayerBullet>([](PlayerBullet& b) {
    b.damage = 20;
    b.lifeTime = 2;
    b.hitLayers = Engine::Layers::DefaultQueryMask();
  });
  // The node is destroyed on impact, so a plain reference would dangle. The Ref turns false
  // instead.
  Ref<Node> bullet(shot);
  // Ten frames are about 0.17 s, far less than the bullet's lifeTime of 2, so a vanished bullet
  // means a hit and not an expiry.
  Frames(10);
  EXPECT_FALSE(bullet) << "the bullet struck something";
  EXPECT_FLOAT_EQ(zombie ? zombie->hp : soldier->hp, c.hpAfter);
  // The whole list is compared, so a repeated event or the other enemy's event fails as well as a
  // missing one.
  const std::vector<std::string> expected = c.headshotEvent ? std::vector<std::string>{c.headshotEvent}
                                                            : std::vector<std::string>{};
  EXPECT_EQ(journal.names, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitZoneTest,
    ::testing::Values(ZoneCase{"SoldierBody", false, false, 1, false, 80, nullptr},
                      ZoneCase{"SoldierHead", false, true, 2.5f, false, 50, "EnemyHeadshot"},
                      ZoneCase{"DeadSoldierHead", false, true, 2.5f, true, 100, "EnemyHeadshot"},
                      ZoneCase{"ZombieBody", true, false, 0.5f, false, 90, nullptr},
                      ZoneCase{"ZombieHead", true, true, 3, false, 40, "ZombieHeadshot"},
                      ZoneCase{"DeadZombieHead", true, true, 3, true, 100, "ZombieHeadshot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyScene, ZeroMultiplierStillBleedsAndNotifies) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0});
  s.body->GetComponent<EnemyDamagable>()->_damageMultiplier = 0;
  Start();
  Node& n = scene.CreateNode("B");
  n.SetActive(false);
  PlayerBullet& b = n.AddComponent<PlayerBullet>([](PlayerBullet& pb) { pb.damage = 50; });
  // 50 * 0 leaves hp at 100, so the hp check alone would also pass if the hit were ignored. Only a
  // refresh from the notification can bring this wrong fill back to 1.
  s.healthBarFill->fillAmount = 0.5f;  // the bar refreshes on the notification
  s.body->GetComponent<EnemyDamagable>()->OnBulletHit(&b);
  EXPECT_FLOAT_EQ(s.soldier->hp, 100);
  EXPECT_TRUE(s.blood->GetComponent<ParticleSystem>()->IsEmitting());
  EXPECT_FLOAT_EQ(s.healthBarFill->fillAmount, 1);
}

TEST_F(EnemyScene, HealthBarShowsHpOverAHundred) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.hp = 150; });
  Start();
  EXPECT_FLOAT_EQ(s.healthBarFill->fillAmount, 1) << "above 100 shows full";
  for (auto [hp, fill] : {std::pair{40.0f, 0.4f}, {0.0f, 0.0f}, {-25.0f, 0.0f}}) {
    // Writing the field directly notifies nobody, so the event is called by hand. 40 / 100 gives
    // 0.4, while -25 / 100 would be negative and is held at 0.
    s.soldier->hp = hp;
    s.soldier->onHpChanged.Call();
    EXPECT_FLOAT_EQ(s.healthBarFill->fillAmount, fill) << hp;
  }
}

TEST_F(EnemyScene, HealthBarTurnsOnlyAboutTheVerticalToFaceThePlayer) {
  AddPlayer({10, 6, 10});
  ZombieRig z = AddZombie({0, 0, 0});
  Start();
  // The player above and to each side of the zombie, level with it, and straight behind it.
  for (const Vector3 player : {Vector3{10, 6, 10}, Vector3{-10, 6, 3}, Vector3{4, -2, -30}, Vector3{-0.5f, 3, -12},
                               Vector3{0, 4, -10}, Vector3{7, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "player at " << player.x << ", " << player.y << ", " << player.z);
    PlacePlayer(player);
    Frames(1);
    const Engine::Node& bar = *z.healthBarHolder;
    EXPECT_NEAR(bar.Up().y, 1, 1e-5f) << "upright";
    Vector3 toPlayer = playerRig.node->Position() - bar.Position();
    // Height is dropped because the bar only yaws: a player at (10, 6, 10) should turn it by about
    // 45 degrees without tilting it up.
    toPlayer.y = 0;
    // The zombie walks on after its bar turned this frame: a degree of slack.
    EXPECT_LT(Vector3::Angle(bar.Forward(), toPlayer), 1.0f) << "facing the player";
  }
}

}  // namespace
