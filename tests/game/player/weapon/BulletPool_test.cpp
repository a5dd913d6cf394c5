// A gun's bullet pool: a spent bullet waits inactive and comes back for a later
// shot exactly as a new copy of the template would start, ending on the same frame
// as one; the gun's removal takes its idle bullets with it.
#include "WeaponTestScene.h"
#include "game/combat/BulletPool.h"

using namespace WeaponTest;
using Brakka::BulletPool;
using Brakka::PlayerBullet;
using Engine::Quaternion;
using Engine::Ref;

namespace {

using BulletPoolTest = Fixture;

// What a shot looks like from outside, frame by frame.
std::string Describe(const Node& n) {
  const auto& b = *n.GetComponent<PlayerBullet>();
  const Vector3 p = n.Position();
  return n.name + " " + n.tag + " layer " + std::to_string(n.layer) + (n.Parent() ? " child" : " root") +
         (n.ActiveSelf() ? " active" : " inactive") + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
         std::to_string(p.z) + " scale " + std::to_string(n.LocalScale().x) + " speed " + std::to_string(b.speed) +
         " damage " + std::to_string(b.damage) + " life " + std::to_string(b.lifeTime) + " tracer " +
         std::to_string(b.tracerLength) + " started " + std::to_string(b._startShootTime) + " enabled " +
         std::to_string(b.IsEnabled());
}

struct EndCase {
  const char* name;
  bool wall;  // the first shot ends on a wall 3 m ahead, else at its lifeTime
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PooledShot : public Fixture, public testing::WithParamInterface<EndCase> {};

TEST_P(PooledShot, EndsWithAFreshCopyAndComesBackAsOne) {
  if (GetParam().wall) Wall("Wall", {0, 1, 3}, {20, 4, 0.2f});
  Node& bullet = BulletTemplate<PlayerBullet>("Bullet", 60, 0.4f);
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  BulletPool pool;

  // The first shot beside a plain copy: both end on the same frame.
  Node& first = pool.Fire(bullet, {0, 1, 0}, Quaternion::Identity(), gun);
  Ref<Node> plain = &scene.Spawn(bullet, {1, 1, 0}, Quaternion::Identity());
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    if (!plain) break;
    ASSERT_TRUE(first.ActiveSelf()) << "frame " << i;
  }
  ASSERT_FALSE(plain);
  EXPECT_FALSE(first.ActiveSelf()) << "idle on the frame the plain copy went";
  EXPECT_EQ(pool.Size(), 1);

  // Meanwhile the template changed and somebody moved the spent bullet about.
  bullet.tag = "Tracer";
  bullet.layer = 3;
  bullet.SetLocalScale({2, 2, 2});
  auto& settings = *bullet.GetComponent<PlayerBullet>();
  settings.speed = 25;
  settings.damage = 7;
  settings.lifeTime = 0.25f;
  settings.tracerLength = 1;
  first.SetParent(&gun.GetNode());
  first.GetComponent<PlayerBullet>()->SetEnabled(false);

  const Quaternion back = Quaternion::Euler(0, 180, 0);
  Node& again = pool.Fire(bullet, {0, 1, -1}, back, gun);
  Ref<Node> fresh = &scene.Spawn(bullet, {0, 1, -1}, back);
  EXPECT_EQ(&again, &first) << "the spent bullet is reused";
  EXPECT_EQ(pool.Size(), 1);
  for (int i = 0; i < 40 && fresh; ++i) {
    ASSERT_EQ(Describe(again), Describe(*fresh)) << "frame " << i;
    Frames(1);
  }
  ASSERT_FALSE(fresh);
  EXPECT_FALSE(again.ActiveSelf()) << "idle again on the frame the fresh copy went";
}

INSTANTIATE_TEST_SUITE_P(FirstShotEnds, PooledShot,
                         testing::Values(EndCase{"OnAWall", true}, EndCase{"AtLifeTime", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletPoolTest, TheGunsRemovalTakesItsIdleBulletsAndLetsFlyingOnesEnd) {
  Node& bullet = BulletTemplate<PlayerBullet>("Bullet", 60, 0.3f);
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  BulletPool pool;
  Ref<Node> flying = &pool.Fire(bullet, {0, 1, 0}, Quaternion::Identity(), gun);
  Ref<Node> idle = &pool.Fire(bullet, {5, 1, 0}, Quaternion::Identity(), gun);
  Frames(30);
  ASSERT_TRUE(idle && flying);
  ASSERT_FALSE(idle->ActiveSelf() || flying->ActiveSelf());
  ASSERT_EQ(&pool.Fire(bullet, {0, 1, 0}, Quaternion::Identity(), gun), flying.Get())
      << "the first idle one flies again";

  pool.Clear();  // what the gun's OnDestroy does
  Frames(1);
  EXPECT_FALSE(idle) << "removed with its gun";
  ASSERT_TRUE(flying) << "still in flight";
  Frames(30);
  EXPECT_FALSE(flying) << "removed at its life time, no gun to go back to";
}

TEST_F(BulletPoolTest, ATemplateWithMoreThanTheBulletIsSpawnedAfreshEachShot) {
  Node& bullet = BulletTemplate<PlayerBullet>("Bullet", 60, 0.2f);
  Make("Glow", {}, &bullet);
  Brakka::PlayerWeapon& gun = Gun(&bullet);
  BulletPool pool;
  Ref<Node> shot = &pool.Fire(bullet, {0, 1, 0}, Quaternion::Identity(), gun);
  EXPECT_EQ(pool.Size(), 0);
  ASSERT_NE(shot->FindChild("Glow"), nullptr);
  Frames(20);
  EXPECT_FALSE(shot) << "removed, as any spawned bullet";
}

}  // namespace
