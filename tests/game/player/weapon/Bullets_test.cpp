/*
 * Fires copies of bullet templates along +Z and checks their flight, the decals they leave and
 * what they do to bodies, hit zones and the player. Targets are placed first, then a copy is
 * spawned and the scene is stepped by frames of chosen length, so a reach is speed times frame
 * time: 100 units/s over 0.05 s sweeps 5 units. Results are read from the nodes after those
 * frames, or from static events that a journal or a listener records. Removed nodes are watched
 * through Engine::Ref handles, which test false once their node is gone.
 */
#include "WeaponTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyDamagable.h"
#include "game/enemies/ZombieDamagable.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "support/EventJournal.h"

using namespace WeaponTest;
using Brakka::BulletDecals;
using Brakka::DecalProperty;

namespace {

using WeaponBullet = Fixture;

/// Spawns a copy of `bullet` at `at`, flying along +Z.
Node& Shoot(Node& bullet, Vector3 at) { return bullet.GetScene().Spawn(bullet, at, Engine::Quaternion::Identity()); }

// --- flight ------------------------------------------------------------------------------------

TEST_F(WeaponBullet, FliesByElapsedTimeAndIsRemovedAtLifeTime) {
  // Speed 10 and life time 1: three 0.1 s frames give z = 3, the 0.25 s frame adds 2.5, and the
  // last five bring the age to 1.05 s, just past the limit.
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 10, 1);
  Engine::Ref<Node> shot = &Shoot(bullet, {0, 1, 0});
  Frames(3, 0.1f);
  ASSERT_TRUE(shot);
  ExpectNear(shot->Position(), {0, 1, 3}, 1e-3f);
  Frames(1, 0.25f);  // a long frame covers a longer segment
  ASSERT_TRUE(shot);
  ExpectNear(shot->Position(), {0, 1, 5.5f}, 1e-3f);
  Frames(5, 0.1f);
  EXPECT_FALSE(shot) << "removed at its life time";
}

TEST_F(WeaponBullet, HitsAWallInsideALongSegmentAndStopsThere) {
  // 100 units/s over a 0.05 s frame: a 5-unit segment, with a thin wall 3 units ahead.
  Wall("Wall", {0, 1, 3}, {4, 4, 0.2f});
  // The wall's near face is at z = 2.9, inside the 0 to 5 sweep of the single frame. A test of the
  // end position alone would miss it, since at z = 5 the bullet is already behind the wall.
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 100, 3);
  Node& shot = Shoot(bullet, {0, 1, 0});
  Engine::Ref<Node> handle = &shot;
  Frames(1, 0.05f);
  EXPECT_FALSE(handle) << "removed at the first hit";
}

TEST_F(WeaponBullet, IgnoresLayersOutsideItsMask) {
  Node& wall = Wall("Wall", {0, 1, 3}, {4, 4, 0.2f});
  wall.layer = 5;
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 100, 3);
  // The mask holds layer 0 and the wall is on layer 5, so the same shot that would end at z = 2.9
  // goes the full 5 units.
  bullet.GetComponent<Brakka::PlayerBullet>()->hitLayers = Engine::LayerMask::Of(0);
  Node& shot = Shoot(bullet, {0, 1, 0});
  Engine::Ref<Node> handle = &shot;
  Frames(1, 0.05f);
  ASSERT_TRUE(handle);
  ExpectNear(shot.Position(), {0, 1, 5}, 1e-3f);
}

// --- decals --------------------------------------------------------------------------------------

class WeaponDecals : public Fixture {
 protected:
  // These decal templates are inactive, while the copies left on a wall are expected to be active.
  // Their initialisers run in declaration order, before the constructor body adds the effect to
  // puff.
  Node& hole = Inactive("Hole");
  Node& dust = Inactive("Dust");
  Node& puff = Inactive("Puff");

  WeaponDecals() {
    // The effect's 0.5 s is much shorter than the destroyTime of 2 used below, so the two ways of
    // expiring can be told apart.
    puff.AddComponent<Engine::ParticleSystem>([](Engine::ParticleSystem& p) { p.duration = 0.5f; });
  }
  Node& Inactive(const std::string& name) {
    Node& n = Make(name);
    n.SetActive(false);
    return n;
  }
  static DecalProperty Row(const char* material, std::vector<Engine::Ref<Node>> prefabs) {
    return DecalProperty{material, Engine::PhysicsMaterial{material}, std::move(prefabs)};
  }
  /// Fires one bullet carrying `table` straight at a wall 3 units ahead made of `material`.
  Node& HitWall(const std::string& material, std::shared_ptr<const BulletDecals> table) {
    // Centred at 3.1 with a thickness of 0.2, the wall has its near face at exactly z = 3, where
    // the decals are expected.
    Node& wall = Wall("Wall", {0, 1, 3.1f}, {4, 4, 0.2f}, material);
    Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 100, 3, std::move(table));
    // The shot itself is gone after this one frame, so the tests look at the returned wall, whose
    // children are the decals.
    Shoot(bullet, {0, 1, 0});
    Frames(1, 0.05f);
    return wall;
  }
  // Keeps the order of the children, so a comparison also checks the order in which the decals
  // were attached.
  static std::vector<std::string> Names(const Node& n) {
    std::vector<std::string> out;
    for (Node* c : n.Children()) out.push_back(c->name);
    return out;
  }
};

TEST_F(WeaponDecals, RowsMatchBySubstringOfTheColliderMaterial) {
  auto table = std::make_shared<BulletDecals>();
  // Every matching row contributes its prefabs, in table order; the search does not stop at the
  // first match. Had "Metal" matched too, a second "Hole(Clone)" would appear in the list.
  table->decalProperties = {Row("Concrete", {&hole, &dust}), Row("Metal", {&hole}), Row("crete", {&puff})};
  // The wall's collider holds "Concrete (Instance)": the first and last rows match.
  Node& wall = HitWall("Concrete", table);
  ASSERT_EQ(Names(wall), (std::vector<std::string>{"Hole(Clone)", "Dust(Clone)", "Puff(Clone)"}));
  for (Node* decal : wall.Children()) {
    EXPECT_TRUE(decal->ActiveSelf());
    ExpectNear(decal->Position(), {0, 1, 3}, 1e-3f);               // on the wall's face
    ExpectNear(decal->Up(), {0, 0, -1}, 1e-4f);                    // up along the face's normal
  }
}

TEST_F(WeaponDecals, DecalsFollowTheirObjectAndExpireByParticleDurationOrDestroyTime) {
  auto table = std::make_shared<BulletDecals>();
  table->destroyTime = 2;
  table->decalProperties = {Row("Wood", {&hole, &puff})};
  Node& wall = HitWall("Wood", table);
  ASSERT_EQ(wall.Children().size(), 2u);
  Engine::Ref<Node> holeCopy = wall.Children()[0];
  Engine::Ref<Node> puffCopy = wall.Children()[1];
  // Moving the wall by 1 along x has to carry the decal from x = 0 to x = 1, which it does as the
  // wall's child.
  wall.SetPosition(wall.Position() + Vector3(1, 0, 0));
  ExpectNear(holeCopy->Position(), {1, 1, 3}, 1e-3f);
  // 0.6 s outlasts the 0.5 s effect but not destroyTime; the 15 further frames make 2.1 s and
  // outlast that as well.
  Frames(6, 0.1f);
  EXPECT_FALSE(puffCopy) << "a decal with a particle system lives as long as the effect";
  EXPECT_TRUE(holeCopy);
  Frames(15, 0.1f);
  EXPECT_FALSE(holeCopy) << "others live destroyTime";
}

// Covers a table whose one row does not match the material, and a bullet that carries a null
// table, which counts as having no decals.
TEST_F(WeaponDecals, NoTableOrNoMatchingRowLeavesNoDecal) {
  auto table = std::make_shared<BulletDecals>();
  table->decalProperties = {Row("Metal", {&hole})};
  EXPECT_TRUE(HitWall("Glass", table).Children().empty());
  EXPECT_TRUE(HitWall("Metal", nullptr).Children().empty());
}

// --- what the two kinds of bullet do to what they hit ----------------------------------------

TEST_F(WeaponBullet, PlayerBulletPushesABodyAlongItsFlight) {
  // Without gravity the crate keeps no vertical speed, so the whole velocity can be compared with
  // the push.
  physics.SetGravity(Vector3::Zero());
  Node& crate = Make("Crate", {0, 1, 4});
  crate.AddComponent<Engine::BoxCollider>();
  auto& body = crate.AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& r) { r.mass = 100; });
  Frames(1, 0.02f);  // the body joins the world

  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 100, 3);
  Shoot(bullet, {0, 1, 0});
  // The bullet covers 2 units a frame, so three frames take it far enough to meet the crate
  // centred at z = 4.
  Frames(3, 0.02f);
  // 1800 N over one 0.02 s step on 100 kg: 0.36 m/s, straight ahead (hit at the centre line).
  ExpectNear(body.Velocity(), {0, 0, 0.36f}, 0.01f);
}

// Counts what reaches it; the body part of a zombie without the zombie.
class CountingZombieZone : public Brakka::ZombieDamagable {
 public:
  int hits = 0;
  float damage = 0;
  // Does not call the base class, so a hit is recorded here and goes no further.
  void TakeDamage(const Brakka::Damage& hit) override {
    ++hits;
    damage = hit.amount;
  }
};

TEST_F(WeaponBullet, PlayerBulletHandsItselfToTheStruckNodesOwnHitZone) {
  using Vessik::Core::Events;
  struct Case {
    const char* name;
    // Gets the struck node and its parent, so a case can choose which of the two carries the
    // receiver.
    void (*addZone)(Node& hitNode, Node& parent);
    const char* headshot;  // the event the zone raises, or nullptr
    int zombieHits;
  };
  const Case cases[] = {
      {"soldier head", [](Node& n, Node&) { n.AddComponent<Brakka::EnemyDamagableHead>(); }, "EnemyHeadshot", 0},
      {"zombie head (a kind of soldier zone)", [](Node& n, Node&) { n.AddComponent<Brakka::ZombieDamagableHead>(); },
       "ZombieHeadshot", 0},
      {"zombie body", [](Node& n, Node&) { n.AddComponent<CountingZombieZone>(); }, nullptr, 1},
      {"one zone per hit: the node's first receiver", [](Node& n, Node&) {
         // The order of these two calls is the point of the case: the zone added first takes the
         // hit, so the head zone behind it raises no headshot event.
         n.AddComponent<CountingZombieZone>();
         n.AddComponent<Brakka::EnemyDamagableHead>();
       }, nullptr, 1},
      {"zone on the parent only", [](Node&, Node& p) { p.AddComponent<Brakka::EnemyDamagableHead>(); }, nullptr, 0},
  };
  Node& bullet = BulletTemplate<Brakka::PlayerBullet>("Bullet", 100, 3);
  // An unusual amount, so that finding 17 in the zone shows it came from this bullet.
  bullet.GetComponent<Brakka::PlayerBullet>()->damage = 17;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& body = Make("Body", {0, 1, 3});
    Node& zone = Wall("Zone", {0, 1, 3}, {1, 1, 0.5f});
    zone.SetParent(&body);
    c.addZone(zone, body);
    // Made anew for each case, so events of earlier cases are not in its list.
    TestSupport::EventJournal journal({&Events::EnemyHeadshot, &Events::ZombieHeadshot});
    Shoot(bullet, {0, 1, 0});
    Frames(1, 0.05f);
    EXPECT_EQ(journal.names, c.headshot ? std::vector<std::string>{c.headshot} : std::vector<std::string>{});
    CountingZombieZone* counting = zone.GetComponent<CountingZombieZone>();
    EXPECT_EQ(counting ? counting->hits : 0, c.zombieHits);
    if (c.zombieHits) {
      EXPECT_EQ(counting->damage, 17);
    }
    // Takes the zone along with its parent. Left in place, it would stand in the path of the next
    // case's bullet, as the cases share one position.
    body.RemoveNow();
  }
}

// Holds a bare player 5 units ahead and records the bullets announced by PlayerBulletHit. The
// order of the members matters: log has to exist before MakePlayer runs to catch its messages, and
// player is looked up on playerNode.
class WeaponEnemyBullet : public Fixture {
 protected:
  Engine::LogCapture log;  // the bare player logs what it lacks
  Node& playerNode = MakePlayer();
  Brakka::PlayerBehaviour& player = *playerNode.GetComponent<Brakka::PlayerBehaviour>();
  std::vector<Brakka::EnemyBullet*> announced;

  WeaponEnemyBullet() {
    Vessik::Core::Events::PlayerBulletHit +=
        Vessik::Core::Event<Brakka::EnemyBullet*>::Listener::Of<&WeaponEnemyBullet::Heard>(this);
  }
  ~WeaponEnemyBullet() override {
    // The event is static and outlives the fixture, so a listener left behind would be called with
    // a dangling pointer in a later test.
    Vessik::Core::Events::PlayerBulletHit -=
        Vessik::Core::Event<Brakka::EnemyBullet*>::Listener::Of<&WeaponEnemyBullet::Heard>(this);
  }
  void Heard(Brakka::EnemyBullet* b) { announced.push_back(b); }

  Node& MakePlayer() {
    Node& n = Make("Player", {0, 0, 5});
    n.layer = 8;
    n.AddComponent<Engine::CharacterController>([](Engine::CharacterController& c) {
      // Centre 1 and height 2 make the capsule stand from y = 0 to y = 2, so shots at height 1
      // strike its middle.
      c.center = {0, 1, 0};
      c.height = 2;
      c.radius = 0.5f;
    });
    n.AddComponent<Engine::Animator>();
    n.AddComponent<Brakka::PlayerBehaviour>();
    return n;
  }
};

TEST_F(WeaponEnemyBullet, DamagesThePlayerItHits) {
  Node& bullet = BulletTemplate<Brakka::EnemyBullet>("EnemyBullet", 100, 3);
  bullet.GetComponent<Brakka::EnemyBullet>()->damage = 12;
  Node& shot = Shoot(bullet, {0, 1, 0});
  Node& soldierGun = Make("SoldierGun");
  Brakka::EnemyBullet* flying = shot.GetComponent<Brakka::EnemyBullet>();
  // Set on the spawned copy before its first frame, so the owner is known by the time the hit is
  // handled.
  flying->MasterOfBullet = &soldierGun;
  Frames(3, 0.02f);
  EXPECT_FLOAT_EQ(player.hp, 88);
  ASSERT_EQ(announced.size(), 1u);
  // Compares addresses and does not read through them, because the bullet may already have been
  // removed.
  EXPECT_EQ(announced[0], flying);
}

TEST_F(WeaponEnemyBullet, HittingAnythingElseOnlyLeavesDecals) {
  Node& hole = Make("Hole");
  hole.SetActive(false);
  auto table = std::make_shared<BulletDecals>();
  table->decalProperties = {DecalProperty{"flesh", Engine::PhysicsMaterial{"Flesh"}, {&hole}}};
  // Another soldier stands between the shooter and the player.
  Node& soldier = Wall("Soldier", {0, 1, 2}, {1, 2, 0.5f}, "Flesh");
  Node& bullet = BulletTemplate<Brakka::EnemyBullet>("EnemyBullet", 100, 3, table);
  Shoot(bullet, {0, 1, 0});
  Frames(3, 0.02f);
  EXPECT_FLOAT_EQ(player.hp, 100);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(soldier.Children().size(), 1u);
}

}  // namespace
