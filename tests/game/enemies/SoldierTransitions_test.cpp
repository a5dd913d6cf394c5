// The soldier's perception and transition rules, stepped frame by frame on a
// real floor with real sight lines.
#include "EnemyTestScene.h"
#include "engine/nav/NavAgent.h"
#include "engine/anim/Animator.h"

using namespace EnemyTest;

namespace {
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

struct StartCase {
  const char* name;
  Vector3 player;    // the soldier stands at the origin facing +Z
  bool wall;         // a wall half-way hides the player
  float noise;       // 0 silent, 30 firing
  bool patrols;      // has waypoints (starts in patrol)
  SearchSettings search;
  bool defaultVisionLayers;
  const char* expected;
};

class SoldierStartTest : public EnemyScene, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoldierStartTest, FirstCheckPicksTheState) {
  const StartCase& c = GetParam();
  PlayerBehaviour& player = AddPlayer(c.player);
  if (c.wall) WallAcross(c.player.z / 2);
  std::vector<Vector3> route;
  if (c.patrols) route = {{3, 0, -3}, {-3, 0, -3}};
  SoldierRig s = AddSoldier({0, 0, 0}, route, [&](EnemyBehaviour& e) {
    e.AI_Behaviour.SearchSettings = c.search;
    if (c.defaultVisionLayers) e.VisionSettings.VisionLayers = EnemyBehaviour::EnemyVisionSettings{}.VisionLayers;
  });
  player.IsFire = c.noise > 0;
  Start();
  Frames(2);
  EXPECT_STREQ(s.soldier->CurrentStateName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoldierStartTest,
    ::testing::Values(
        StartCase{"SeenClose", {0, 0, 5}, false, 0, false, SearchSettings::Search, false, "Attack"},
        StartCase{"SeenInDeadBandIdle", {0, 0, 10}, false, 0, false, SearchSettings::Search, false, "Idle"},
        StartCase{"SeenInDeadBandPatrol", {0, 0, 10}, false, 0, true, SearchSettings::Search, false, "Patrol"},
        StartCase{"SeenFar", {0, 0, 20}, false, 0, false, SearchSettings::Search, false, "Chase"},
        StartCase{"SeenFarWithoutSearch", {0, 0, 20}, false, 0, false, SearchSettings::None, false, "Idle"},
        StartCase{"SeenCloseWithoutSearch", {0, 0, 5}, false, 0, false, SearchSettings::None, false, "Attack"},
        StartCase{"SeenBeyondDetection", {0, 0, 40}, false, 0, false, SearchSettings::Search, false, "Idle"},
        StartCase{"HeardBehindWall", {0, 0, 20}, true, 30, false, SearchSettings::Search, false, "Search"},
        StartCase{"HeardWithoutSearch", {0, 0, 20}, true, 30, false, SearchSettings::None, false, "Idle"},
        StartCase{"HiddenAndSilent", {0, 0, 20}, true, 0, true, SearchSettings::Search, false, "Patrol"},
        StartCase{"BehindAndSilent", {0, 0, -5}, false, 0, false, SearchSettings::Search, false, "Idle"},
        StartCase{"BehindButHeard", {0, 0, -5}, false, 30, false, SearchSettings::Search, false, "Attack"},
        StartCase{"PlayerNotOnVisionLayers", {0, 0, 5}, false, 0, false, SearchSettings::Search, true, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once attacking or chasing, the dead band between the radii keeps the state.
TEST_F(EnemyScene, DeadBandKeepsAttackAndChase) {
  AddPlayer({0, 0, 5});
  SoldierRig attacker = AddSoldier({0, 0, 0});
  SoldierRig chaser = AddSoldier({0, 0, 20});  // facing away: sees the player behind it only by sight line
  Start();
  Frames(2);
  ASSERT_STREQ(attacker.soldier->CurrentStateName(), "Attack");
  chaser.soldier->ChangeState(chaser.soldier->chaseState.get());
  PlacePlayer({0, 0, 10});  // 10 m from both
  Frames(3);
  EXPECT_STREQ(attacker.soldier->CurrentStateName(), "Attack");
  EXPECT_STREQ(chaser.soldier->CurrentStateName(), "Chase");
}

struct LossCase {
  const char* name;
  SearchSettings search;
  bool patrols;
  const char* expected;
};

class AttackLossTest : public EnemyScene, public ::testing::WithParamInterface<LossCase> {};

TEST_P(AttackLossTest, LosingSightEndsTheAttack) {
  const LossCase& c = GetParam();
  AddPlayer({0, 0, 5});
  std::vector<Vector3> route;
  if (c.patrols) route = {{3, 0, -3}, {-3, 0, -3}};
  SoldierRig s = AddSoldier({0, 0, 0}, route, [&](EnemyBehaviour& e) { e.AI_Behaviour.SearchSettings = c.search; });
  Start();
  Frames(2);
  ASSERT_STREQ(s.soldier->CurrentStateName(), "Attack");
  // Without a search switch the sight line holds the attack at any distance.
  if (c.search == SearchSettings::None) {
    PlacePlayer({0, 0, 25});
    Frames(2);
    EXPECT_STREQ(s.soldier->CurrentStateName(), "Attack");
  }
  PlacePlayer({0, 0, -30});  // behind the soldier and behind a wall: unseen
  Wall({0, 1.5f, -2}, {6, 3, 0.5f});
  Frames(2);
  EXPECT_STREQ(s.soldier->CurrentStateName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AttackLossTest,
                         ::testing::Values(LossCase{"Search", SearchSettings::Search, false, "Search"},
                                           LossCase{"NoSearchPatrols", SearchSettings::None, true, "Patrol"},
                                           LossCase{"NoSearchIdles", SearchSettings::None, false, "Idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The attack condition must hold on consecutive frames for more than 0.3 s; one
// failing frame restarts the count.
TEST_F(EnemyScene, SearchSettlesForThreeTenthsBeforeAttacking) {
  AddPlayer({0, 0, 5});
  Node& blind = Wall({0, 1.5f, -50}, {6, 3, 0.5f});  // parked far away; moved in front to blink
  SoldierRig s = AddSoldier({0, 0, 0});
  Start();
  auto* search = s.soldier->searchState.get();
  s.soldier->ChangeState(search);
  EXPECT_FLOAT_EQ(search->expiredTimeToAttackState, 0.3f);

  auto framesUntilAttack = [&] {
    int frames = 0;
    while (s.soldier->currentState == search && frames < 60) {
      Frames(1);
      ++frames;
    }
    return frames;
  };
  // 0.3 s is 18 frames of 1/60 s; rounding decides between the 18th and the 19th.
  const int first = framesUntilAttack();
  EXPECT_GE(first, 18);
  EXPECT_LE(first, 19);

  s.soldier->ChangeState(search);
  Frames(12);  // 0.2 s of the condition
  blind.SetPosition({0, 1.5f, 2.5f});
  Frames(1);  // one frame hidden: the timer starts again
  EXPECT_FLOAT_EQ(search->expiredTimeToAttackState, 0.3f);
  EXPECT_EQ(s.soldier->currentState, search);
  blind.SetPosition({0, 1.5f, -50});
  const int again = framesUntilAttack();
  EXPECT_GE(again, 18);
  EXPECT_LE(again, 19);
}

// A heard player behind a wall: the soldier walks around it on the mesh to the
// search point; with the player gone by then, it stands idle there, waypoints or not.
TEST_F(EnemyScene, SearchWalksAroundTheWallAndEndsIdle) {
  PlayerBehaviour& player = AddPlayer({0, 0, 10});
  WallAcross(5);
  Wall({0, 1.5f, 25}, {6, 3, 0.5f});
  SoldierRig s = AddSoldier({0, 0, 0}, {{-10, 0, -10}, {10, 0, -10}});
  player.IsFire = true;
  Start();
  Frames(1);
  ASSERT_STREQ(s.soldier->CurrentStateName(), "Search");
  player.IsFire = false;
  PlacePlayer({0, 0, 28});  // silent, behind the far wall
  bool crossedWall = false;
  const bool idle = RunUntil(
      [&] {
        const Vector3 p = s.node->Position();
        if (std::fabs(p.x) < 3 && std::fabs(p.z - 5) < 0.25f) crossedWall = true;
        return s.soldier->currentState == s.soldier->idleState.get();
      },
      10);
  EXPECT_TRUE(idle) << s.soldier->CurrentStateName();
  EXPECT_FALSE(crossedWall);
  EXPECT_LE(Flat(s.node->Position(), {0, 0, 10}), 0.5f);
  Seconds(1);
  EXPECT_STREQ(s.soldier->CurrentStateName(), "Idle") << "idle never returns to patrol";
}

// The route is walked in order, with the wait at each point.
TEST_F(EnemyScene, PatrolWalksTheRouteAndWaits) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);  // keeps the player out of sight
  SoldierRig s = AddSoldier({0, 0, 0}, {{0, 0, 6}, {6, 0, 6}}, {}, 1.0f);
  Start();
  auto* patrol = s.soldier->patrolState.get();
  ASSERT_TRUE(RunUntil([&] { return patrol->destinationIndex == 1; }, 5));
  const Vector3 arrived = s.node->Position();
  EXPECT_LE(Flat(arrived, {0, 0, 6}), 1.0f);
  EXPECT_TRUE(s.agent->isStopped);
  Seconds(0.8f);
  EXPECT_LE(Flat(s.node->Position(), arrived), 0.1f) << "waits 1 s";
  ASSERT_TRUE(RunUntil([&] { return patrol->destinationIndex == 0; }, 6));
  EXPECT_LE(Flat(s.node->Position(), {6, 0, 6}), 1.0f);
  EXPECT_STREQ(s.soldier->CurrentStateName(), "Patrol");
}

TEST_F(EnemyScene, SingleWaypointRestartsTheWaitEveryFrame) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {{0, 0, 0}}, {}, 2.0f);
  Start();
  Frames(9);
  int waits = 0;
  for (const auto& seq : s.soldier->sequences) waits += seq.Id() == "patrol";
  EXPECT_GE(waits, 9);
  EXPECT_TRUE(s.agent->isStopped);
}

TEST_F(EnemyScene, LeavingPatrolDuringTheWaitCancelsTheWalk) {
  AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig s = AddSoldier({0, 0, 0}, {{0, 0, 0}, {0, 0, 8}}, {}, 0.5f);
  Start();
  Frames(1);  // arrived at the first point at once: waiting
  ASSERT_TRUE(s.soldier->ContainsSequence("patrol"));
  s.soldier->ChangeState(s.soldier->idleState.get());
  EXPECT_FALSE(s.soldier->ContainsSequence("patrol"));
  Seconds(1.5f);
  EXPECT_TRUE(s.agent->isStopped);
  EXPECT_LE(Flat(s.node->Position(), {0, 0, 0}), 0.1f);
  EXPECT_FLOAT_EQ(s.animator->GetFloat("Forward"), 0);
}

TEST_F(EnemyScene, ChaseReplansOnlyOnEveryFourthFrame) {
  AddPlayer({0, 0, 20});
  SoldierRig s = AddSoldier({0, 0, 0});
  Start();
  Frames(1);
  ASSERT_STREQ(s.soldier->CurrentStateName(), "Chase");
  Vector3 last = s.agent->Destination();
  int replans = 0;
  for (int i = 0; i < 16; ++i) {
    PlacePlayer({0.5f * static_cast<float>(i + 1), 0, 20});
    Frames(1);
    const Vector3 now = s.agent->Destination();
    if (Flat(now, last) > 0.5f) {
      ++replans;
      EXPECT_EQ(world.Time().frameCount % 4, 0u);
    }
    last = now;
  }
  EXPECT_EQ(replans, 4);
}

// Sight and view are computed once per frame, whatever happens in between.
TEST_F(EnemyScene, SightTestsAreCachedForTheFrame) {
  AddPlayer({0, 0, 10});
  Node& blind = Wall({0, 1.5f, -50}, {6, 3, 0.5f});
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.InnerAttackRadius = 1; });
  Start();
  EnemyBehaviour& e = *s.soldier;
  ASSERT_TRUE(e.IsPlayerNoticedByRaycast());
  ASSERT_TRUE(e.IsPlayerInFieldOfView());
  EXPECT_EQ(e.cachedRaycastFrame, static_cast<int64_t>(world.Time().frameCount));
  PlacePlayer({0, 0, -10});
  blind.SetPosition({0, 1.5f, -5});
  EXPECT_TRUE(e.IsPlayerNoticedByRaycast());
  EXPECT_TRUE(e.IsPlayerInFieldOfView());
  Frames(1);
  EXPECT_FALSE(e.IsPlayerNoticedByRaycast());
  EXPECT_FALSE(e.IsPlayerInFieldOfView());
}

// Beyond 25 m a soldier casts its sight line every other frame and holds what it saw
// for the frame between; nearer, it looks every frame. Either way a wall that moves
// into the line is seen within two frames.
TEST_F(EnemyScene, FarSoldiersLookEveryOtherFrameAndHoldWhatTheySaw) {
  AddPlayer({0, 0, 40});
  Node& screen = Wall({0, 1.5f, -50}, {6, 3, 0.5f});
  const struct {
    const char* what;
    float z;  // the soldier's place on the line to the player
    int castsOf12;
  } cases[] = {{"30 m away", 10, 6}, {"10 m away", 30, 12}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SoldierRig s = AddSoldier({0, 0, k.z});
    Start();
    EnemyBehaviour& e = *s.soldier;
    e.SetEnabled(false);  // no state of its own moving it: only these looks
    int casts = 0;
    for (int i = 0; i < 12; ++i) {
      Frames(1);
      ASSERT_TRUE(e.IsPlayerNoticedByRaycast());
      casts += e.cachedRaycastFrame == static_cast<int64_t>(world.Time().frameCount);
    }
    EXPECT_EQ(casts, k.castsOf12);
    screen.SetPosition({0, 1.5f, 35});
    Frames(2);
    EXPECT_FALSE(e.IsPlayerNoticedByRaycast()) << "the wall now hides the player";
    screen.SetPosition({0, 1.5f, -50});
    s.node->RemoveNow();
  }
}

// While the player drives, any vehicle on the sight line counts as the player.
TEST_F(EnemyScene, AVehicleOnTheSightLineShowsADrivingPlayer) {
  PlayerBehaviour& player = AddPlayer({0, 0, 10});
  Node& car = Wall({0, 1, 5}, {3, 2, 1});
  car.layer = Engine::Layers::Vehicle;
  SoldierRig s = AddSoldier({0, 0, 0});
  Start();
  EXPECT_FALSE(s.soldier->IsPlayerNoticedByRaycast());
  player.IsDrivingVehicle = true;
  Frames(1);
  EXPECT_TRUE(s.soldier->IsPlayerNoticedByRaycast());
  EXPECT_EQ(s.soldier->playerRaycastHit.node, &car);
}

TEST_F(EnemyScene, StateChangesAreLoggedOnRequest) {
  AddPlayer({0, 0, 5});
  SoldierRig s = AddSoldier({0, 0, 0}, {}, [](EnemyBehaviour& e) { e.logStateChanges = true; });
  LogCapture log;
  Start();
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Info, "EnemyBehaviour 'Soldier': starts in Idle"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "EnemyBehaviour 'Soldier': Idle -> Attack"), 1);
  // The log opens with what the scene set on the soldier.
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "EnemyBehaviour 'Soldier': fields VisionSettings.fov=80 "
                                                "VisionSettings.VisionPosition=Eye"),
            1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, " InnerAttackRadius=8 OuterAttackRadius=12 "), 1);
}

}  // namespace
