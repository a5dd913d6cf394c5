// The danger zone at its edge: the player inside, leaving, coming back and paused;
// the shrink; soldiers leaving once and twice. Real triggers of the physics world.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/match/ZoneManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/scenes/DangerZoneRig.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"

namespace MatchTests {
namespace {

using namespace Brakka;
using Engine::Node;
using Engine::Vector3;
using Vessik::Core::Events;

// Runs a real physics world frame by frame to check what a shrinking zone does to a player and to
// soldiers who cross its edge. Build has to come before the other helpers, since it fills in the
// rig and the zone they use. A test then teleports somebody, lets a few frames pass so that the
// triggers can report the crossing, and reads health, scale or the outside count. What counts is
// the act of leaving, not merely standing outside.
constexpr float kDt = 1.0f / 60.0f;
// A zone 20 m across reaches 10 m from the origin, so x = 16 lies 6 m beyond its edge.
constexpr Vector3 kInside{0, 0, 0}, kOutside{16, 0, 0};

// The world must stay declared before the scene reference taken from it. The rig and the zone are
// empty until Build, and the bullet belongs to its scene node, not to this fixture.
struct ZoneScene : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  PlayerRig rig;
  DangerZoneRig zone;
  PlayerBullet* bullet = nullptr;

  /// A zone 20 m across at the origin (not shrinking unless told), the player at `start`.
  void Build(Vector3 start, float damagePoint = 1, bool active = true) {
    // Input is static and would otherwise carry over from an earlier test.
    InputController::Reset();
    BuildTestFloor(scene);
    scene.CreateNode("GameManager").AddComponent<GameManager>();
    PlayerRigOptions options;
    options.withCamera = false;
    options.position = start;
    rig = BuildPlayerRig(scene, options);
    bullet = &scene.CreateNode("ZoneBullet").AddComponent<PlayerBullet>([](PlayerBullet& b) { b.damage = 30; });
    bullet->GetNode().SetActive(false);
    DangerZoneOptions o;
    o.diameter = 20;
    o.shrinkPerFrame = 0;
    o.damagePoint = damagePoint;
    o.bullet = bullet;
    o.activeAtStart = active;
    zone = BuildDangerZone(scene, o);
    // Half a second to settle, so that the starting overlaps are known before anyone is moved.
    Frames(30);
  }
  void Frames(int n) { world.RunFrames(n, kDt); }
  void MovePlayer(Vector3 to) {
    // This is a jump, not a walk: the zone learns of it only through the trigger events of the
    // frames that follow.
    rig.node->SetPosition(to);
    Frames(3);
  }
  float Hp() const { return rig.player->hp; }
};

struct EdgeCase {
  const char* name;
  float damagePoint;
  bool leave, comeBack, pause;
  // Health lost is frames divided by damagePoint: 30 / 1 = 30, and 30 / 4 = 7.5. A larger
  // damagePoint therefore hurts less.
  float lossIn30Frames;
};

// Parameters are mixed in here, which leaves ZoneScene usable by the plain TEST_F cases below.
class ZoneEdge : public ZoneScene, public testing::WithParamInterface<EdgeCase> {};

TEST_P(ZoneEdge, ThePlayerLosesHealthEveryFrameOutside) {
  const EdgeCase& c = GetParam();
  Build(kInside, c.damagePoint);
  if (c.leave) MovePlayer(kOutside);
  if (c.comeBack) MovePlayer(kInside);
  // ZoneType is true exactly while the player is out after having left.
  EXPECT_EQ(zone.zone->ZoneType, c.leave && !c.comeBack);
  if (c.pause) Events::GamePauseRequested.Call();
  // Read after the moves, because the frames inside MovePlayer already cost health outside.
  const float before = Hp();
  Frames(30);
  EXPECT_NEAR(before - Hp(), c.lossIn30Frames, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Edge, ZoneEdge,
                         testing::Values(EdgeCase{"Inside", 1, false, false, false, 0},
                                         EdgeCase{"Outside", 1, true, false, false, 30},
                                         EdgeCase{"OutsideWithDamagePoint4", 4, true, false, false, 7.5f},
                                         EdgeCase{"BackInside", 1, true, true, false, 0},
                                         EdgeCase{"OutsideButPaused", 1, true, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage starts with an exit event. A player who was already outside at activation has produced
// none, so 30 frames cost nothing until they go in and come out again.
TEST_F(ZoneScene, APlayerOutsideWhenTheZoneSwitchesOnIsSafeUntilTheyLeaveIt) {
  Build(kOutside, 1, false);
  zone.node->SetActive(true);
  Frames(30);
  EXPECT_EQ(Hp(), PlayerBehaviour::MaxHP);
  MovePlayer(kInside);
  MovePlayer(kOutside);
  EXPECT_LT(Hp(), PlayerBehaviour::MaxHP);
}

TEST_F(ZoneScene, TheZoneShrinksAStepAFrameUntilItIsNearlyNothing) {
  Build(kInside);
  zone.zone->Value = 0.01f;
  zone.zone->Height = 4;
  Frames(10);
  // Ten frames at 0.01 take 0.1 off the width, 20 to 19.9. Height is not shrunk: y is simply set
  // to 4.
  EXPECT_NEAR(zone.node->LocalScale().x, 20 - 0.1f, 1e-3f);
  EXPECT_NEAR(zone.node->LocalScale().z, 20 - 0.1f, 1e-3f);
  EXPECT_EQ(zone.node->LocalScale().y, 4);

  // One more step of 0.01 would turn this width negative. The whole update has to be skipped, so y
  // also stays 3 instead of returning to Height.
  zone.node->SetLocalScale({0.0011f, 3, 0.0011f});
  Frames(5);
  EXPECT_EQ(zone.node->LocalScale(), Vector3(0.0011f, 3, 0.0011f));

  // The capture has to exist before the component is added, or the error would be logged unseen.
  // Zero is refused because DamagePoint divides the damage.
  Engine::LogCapture log;
  scene.CreateNode("Bad").AddComponent<ZoneManager>([](ZoneManager& z) { z.DamagePoint = 0; });
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "ZoneManager: DamagePoint must be above 0"), 1);
}

TEST_F(ZoneScene, APausedZoneNeitherShrinksNorHurts) {
  Build(kInside);
  zone.zone->Value = 0.01f;
  MovePlayer(kOutside);
  Events::GamePauseRequested.Call();
  // One frame passes before the reference values are read, so the comparison covers only frames
  // that begin paused.
  Frames(1);
  const float hp = Hp(), scale = zone.node->LocalScale().x;
  Frames(30);
  EXPECT_EQ(Hp(), hp);
  EXPECT_EQ(zone.node->LocalScale().x, scale);
}

struct SoldierCase {
  const char* name;
  float hp;
  float afterLeaving;
  bool alive;
};

class SoldierLeaving : public ZoneScene, public testing::WithParamInterface<SoldierCase> {};

TEST_P(SoldierLeaving, IsWoundedOnceAsItLeaves) {
  const SoldierCase& c = GetParam();
  Build({0, 0, -80});  // far away, never inside: the player stays out of it
  SoldierRigOptions o;
  o.position = {5, 0, 0};
  SoldierRig soldier = BuildSoldierRig(scene, o);
  soldier.soldier->hp = c.hp;
  Frames(10);
  // Standing 5 m from the centre is inside, so nobody is counted yet.
  EXPECT_EQ(zone.zone->OutsideCount(), 0);

  soldier.node->SetPosition({16, 0, 0});
  Frames(5);
  EXPECT_EQ(zone.zone->OutsideCount(), 1);
  EXPECT_NEAR(soldier.soldier->hp, c.afterLeaving, 1e-3f);
  EXPECT_EQ(soldier.soldier->IsAlive(), c.alive);
  Frames(30);  // outside, nothing more
  EXPECT_NEAR(soldier.soldier->hp, c.afterLeaving, 1e-3f);
}

// Leaving costs 50 + 3 = 53 in total. 120 falls to 67, while 40 falls to -13: health is not
// clamped at zero, and the soldier is dead.
INSTANTIATE_TEST_SUITE_P(Health, SoldierLeaving,
                         testing::Values(SoldierCase{"Healthy", 120, 120 - 50 - 3, true},
                                         SoldierCase{"Weak", 40, 40 - 50 - 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneScene, ASoldierLeavingTwiceIsWoundedEachTimeAndCountedOnce) {
  Build({0, 0, -80});
  SoldierRigOptions o;
  o.position = {5, 0, 0};
  SoldierRig soldier = BuildSoldierRig(scene, o);
  // Enough to survive both exits: 200 - 106 leaves 94.
  soldier.soldier->hp = 200;
  Frames(10);
  soldier.node->SetPosition({16, 0, 0});
  Frames(5);
  soldier.node->SetPosition({5, 0, 0});
  Frames(5);
  // Coming back takes the soldier off the count, which is why the second exit gives 1 and not 2.
  EXPECT_EQ(zone.zone->OutsideCount(), 0);
  soldier.node->SetPosition({16, 0, 0});
  Frames(5);
  EXPECT_EQ(zone.zone->OutsideCount(), 1);
  EXPECT_NEAR(soldier.soldier->hp, 200 - 2 * 53, 1e-3f);

  // Another soldier coming in that was never counted outside leaves the count alone.
  o.position = {-16, 0, 0};
  SoldierRig other = BuildSoldierRig(scene, o);
  Frames(5);
  other.node->SetPosition({-5, 0, 0});
  Frames(5);
  // A counter lowered on every entry would read 0 here, although the first soldier is still
  // outside.
  EXPECT_EQ(zone.zone->OutsideCount(), 1);
}

}  // namespace
}  // namespace MatchTests
