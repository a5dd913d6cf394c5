// The zombie: its own ranges, boolean animator parameters, the strike and death.
#include "EnemyTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/framework/Events.h"

using namespace EnemyTest;
using Vessik::Core::Events;

namespace {
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

struct ZombieEvents {
  explicit ZombieEvents(Vessik::Core::Event<ZombieBehaviour*>& e) : event(e) {
    event += Vessik::Core::Event<ZombieBehaviour*>::Listener::Of<&ZombieEvents::On>(this);
  }
  ~ZombieEvents() { event -= Vessik::Core::Event<ZombieBehaviour*>::Listener::Of<&ZombieEvents::On>(this); }
  void On(ZombieBehaviour* z) {
    ++count;
    last = z;
  }
  Vessik::Core::Event<ZombieBehaviour*>& event;
  int count = 0;
  ZombieBehaviour* last = nullptr;
};

struct ZombieCase {
  const char* name;
  Vector3 player;  // the zombie stands at the origin facing +Z
  bool wall;
  bool noisy;
  bool patrols;
  const char* expected;
};

class ZombieStartTest : public EnemyScene, public ::testing::WithParamInterface<ZombieCase> {};

TEST_P(ZombieStartTest, FirstCheckPicksTheState) {
  const ZombieCase& c = GetParam();
  PlayerBehaviour& player = AddPlayer(c.player);
  if (c.wall) WallAcross(c.player.z / 2);
  std::vector<Vector3> route;
  if (c.patrols) route = {{3, 0, -3}, {-3, 0, -3}};
  ZombieRig z = AddZombie({0, 0, 0}, route);
  player.IsFire = c.noisy;
  Start();
  Frames(2);
  EXPECT_STREQ(z.zombie->CurrentStateName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZombieStartTest,
    ::testing::Values(ZombieCase{"SeenWithinReach", {0, 0, 0.9f}, false, false, false, "Attack"},
                      ZombieCase{"SeenInDeadBandIdle", {0, 0, 1.5f}, false, false, false, "Idle"},
                      ZombieCase{"SeenInDeadBandPatrol", {0, 0, 1.5f}, false, false, true, "Patrol"},
                      ZombieCase{"SeenFar", {0, 0, 20}, false, false, false, "Chase"},
                      ZombieCase{"SeenBeyondDetection", {0, 0, 76}, false, false, false, "Idle"},
                      ZombieCase{"HeardBehindWall", {0, 0, 20}, true, true, false, "Search"},
                      ZombieCase{"OutsideTheNarrowerView", {0, 0, -5}, false, false, false, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hearing sends a zombie searching however far the player is within its noise:
// unlike the soldier, no detection radius applies.
TEST_F(EnemyScene, ZombieSearchesWithoutADistanceLimit) {
  PlayerBehaviour& player = AddPlayer({0, 0, 25});
  WallAcross(12);
  ZombieRig z = AddZombie({-1, 0, 0}, {}, [](ZombieBehaviour& zb) { zb.playerDetectionRadius = 10; });
  SoldierRig s = AddSoldier({1, 0, 0}, {}, [](EnemyBehaviour& e) {
    e.InnerAttackRadius = 5;
    e.OuterAttackRadius = 8;
    e.MaxPlayerDetectionRadius = 20;
  });
  player.IsFire = true;  // noise 30
  Start();
  Frames(1);
  EXPECT_STREQ(z.zombie->CurrentStateName(), "Search");
  EXPECT_STREQ(s.soldier->CurrentStateName(), "Idle");
}

TEST_F(EnemyScene, ZombieStrikesThroughItsAttackClip) {
  PlayerBehaviour& player = AddPlayer({0, 0, 0.8f});
  ZombieRig z = AddZombie({0, 0, 0});
  ZombieEvents hits(Events::PlayerZombieHit);
  Start();
  Frames(1);
  ASSERT_STREQ(z.zombie->CurrentStateName(), "Attack");
  EXPECT_TRUE(z.animator->GetBool("Attack"));
  EXPECT_TRUE(z.agent->isStopped);
  // The clip loops every 1.2 s with the blow at 0.6 s.
  Seconds(2.0f);
  EXPECT_EQ(hits.count, 2);
  EXPECT_EQ(hits.last, z.zombie);
  EXPECT_FLOAT_EQ(player.hp, 90);
}

// A zombie that ran up to the player stands still for its blows: the agent it ran
// with is stopped and halted, not left steering into the player.
TEST_F(EnemyScene, ZombieThatChasedStopsItsAgentToStrike) {
  AddPlayer({0, 0, 6});
  ZombieRig z = AddZombie({0, 0, 0});
  Start();
  ASSERT_STREQ(z.zombie->CurrentStateName(), "Chase");
  ASSERT_TRUE(RunUntil([&] { return z.zombie->currentState == z.zombie->attackState.get(); }, 4));
  EXPECT_TRUE(z.agent->isStopped);
  const Vector3 struckFrom = z.node->Position();
  Seconds(1.0f);
  EXPECT_STREQ(z.zombie->CurrentStateName(), "Attack");
  EXPECT_LE(Flat(z.node->Position(), struckFrom), 0.05f);
}

TEST_F(EnemyScene, StrikeSphereSitsInFrontAndHitsOnlyThePlayerLayer) {
  PlayerBehaviour& player = AddPlayer({0, 0, 0.8f});
  ZombieRig z = AddZombie({0, 0, 0});
  Start();
  EXPECT_NEAR(Vector3::Distance(z.zombie->AttackSphereCentre(), z.node->Position() + Vector3(0, 1, 1)), 0, 1e-4f);
  z.zombie->OnAttack();
  EXPECT_FLOAT_EQ(player.hp, 95);

  PlacePlayer({0, 0, -0.8f});  // behind: within reach, outside the sphere
  Frames(1);
  z.zombie->OnAttack();
  EXPECT_FLOAT_EQ(player.hp, 95);

  PlacePlayer({0, 0, 0.8f});
  playerRig.node->layer = 0;  // not on the "Player" layer: nothing is struck
  Frames(1);
  z.zombie->OnAttack();
  EXPECT_FLOAT_EQ(player.hp, 95);
}

// The strike tests neither side's state: a dead zombie's blow and a blow at a dead
// player (whose body collider is still on the "Player" layer) both land.
TEST_F(EnemyScene, StrikeIgnoresBothSidesStates) {
  PlayerBehaviour& player = AddPlayer({0, 0, 0.8f});
  ZombieRig z = AddZombie({0, 0, 0});
  ZombieEvents hits(Events::PlayerZombieHit);
  Start();
  z.zombie->OnGrenadeHit(nullptr);
  z.zombie->OnAttack();
  EXPECT_FLOAT_EQ(player.hp, 95);
  player.AddDeltaHP(-100);
  ASSERT_FALSE(player.IsAlive);
  playerRig.node->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.center = {0, 1, 0}; });
  Frames(1);
  hits.count = 0;
  z.zombie->OnAttack();
  EXPECT_EQ(hits.count, 1);
  EXPECT_FLOAT_EQ(player.hp, 0);
}

// Losing sight in the attack leads to search; a finished search leads to idle,
// waypoints or not.
TEST_F(EnemyScene, ZombieLosesThePlayerAndEndsIdle) {
  AddPlayer({0, 0, 0.8f});
  ZombieRig z = AddZombie({0, 0, 0}, {{10, 0, -10}, {-10, 0, -10}});
  Start();
  Frames(1);
  ASSERT_STREQ(z.zombie->CurrentStateName(), "Attack");
  PlacePlayer({0, 0, 3});
  Wall({0, 1.5f, 1.5f}, {6, 3, 0.5f});
  Wall({0, 1.5f, 20}, {6, 3, 0.5f});
  Frames(1);
  EXPECT_STREQ(z.zombie->CurrentStateName(), "Search");
  EXPECT_TRUE(z.animator->GetBool("Run"));
  EXPECT_FALSE(z.animator->GetBool("Attack"));
  PlacePlayer({0, 0, 30});  // gone, silently, while the zombie walks round to where it was
  ASSERT_TRUE(RunUntil([&] { return z.zombie->currentState == z.zombie->idleState.get(); }, 8));
  EXPECT_LE(Flat(z.node->Position(), {0, 0, 3}), 0.5f);
  EXPECT_FALSE(z.animator->GetBool("Run"));
  EXPECT_FALSE(z.animator->GetBool("Walk"));
}

TEST_F(EnemyScene, ZombieDeathRaisesItsEventAndRemovesItLater) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  ZombieRig z = AddZombie({0, 0, 0}, {}, [](ZombieBehaviour& zb) { zb.dieTime = 1; });
  ZombieEvents killed(Events::ZobmieKilled);
  ZombieEvents created(Events::ZombieCreated);
  Start();
  EXPECT_EQ(created.count, 1);
  z.zombie->OnVehicleCollision();  // the player walks: nothing
  EXPECT_TRUE(z.zombie->IsAlive());
  z.zombie->OnGrenadeHit(nullptr);
  EXPECT_FALSE(z.zombie->IsAlive());
  EXPECT_TRUE(z.animator->IsTriggerSet("Death"));
  EXPECT_FALSE(z.controller->IsEnabled());
  EXPECT_FALSE(z.agent->IsEnabled());
  EXPECT_EQ(killed.count, 1);
  EXPECT_EQ(killed.last, z.zombie);
  EXPECT_FALSE(z.healthBarHolder->ActiveSelf());
  Ref<Node> node(z.node);
  Seconds(1.2f);
  EXPECT_FALSE(node);
}

TEST(ZombieValidate, RaisesNegativesSilently) {
  World world;
  LogCapture log;
  ZombieBehaviour& z = world.ActiveScene().CreateNode("Z").AddComponent<ZombieBehaviour>([](ZombieBehaviour& zb) {
    zb.playerDetectionRadius = -3;
    zb.dieTime = -1;
    zb.fov = -5;
  });
  EXPECT_EQ(z.playerDetectionRadius, 0);
  EXPECT_EQ(z.dieTime, 0);
  EXPECT_EQ(z.fov, -5) << "nothing else is corrected";
  EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
