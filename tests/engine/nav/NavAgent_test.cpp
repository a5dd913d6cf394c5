/*
 * Walks agents across a small floor in fixed 1/60 s frames and checks their motion, their paths
 * and their place in the shared crowd. The fixture only lays down colliders, so the mesh comes
 * into being when a test first uses it. A typical test adds an agent, gives it a destination,
 * steps the world, then compares the node with what the agent reports. Tests that loop over cases
 * share one world and remove each agent before the next. Most expected distances follow from the
 * wall's edges at z = 1.5 and 2.5, its open end at x = 4 and the 0.4 m clearance agents keep.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NavTestWorld.h"
#include "engine/core/Log.h"

using namespace Engine;
using namespace NavTest;

namespace {

// The floor with the wall across it; agents start on the near side (z < 2).
class NavAgentTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so `scene` already refers to the world's active
  // scene here.
  NavAgentTest() {
    AddFloor(scene);
    AddWall(scene);
  }

  // Must stay declared ahead of `scene` and `nav`: both are references obtained from it, and
  // members are initialised in declaration order.
  World world;
  Scene& scene = world.ActiveScene();
  NavMesh& nav = world.GetModule<NavMesh>();
};

// The straight line between these two points runs along x = 0 and hits the wall, which covers x
// from -10 to 4, so a complete path has to go round by the gap.
constexpr Vector3 kStart{0, 0, -6};
constexpr Vector3 kFarSide{0, 0, 8};

// The wall's footprint seen from above. It needs no lower bound on x because the wall reaches the
// floor's left edge. The point tested is the node's centre, without the agent's radius.
bool InWall(Vector3 p) { return p.x < 4 && p.z > 1.5f && p.z < 2.5f; }

TEST_F(NavAgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  NavAgent& agent = AddAgent(scene, kStart, [](NavAgent& a) { a.stoppingDistance = 1; });
  Node& node = agent.GetNode();
  // No explicit build: the first destination builds the mesh.
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  EXPECT_TRUE(nav.IsBuilt());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_FALSE(agent.IsPathPartial());
  EXPECT_NEAR(agent.Destination().z, kFarSide.z, 1e-3f);

  // Before the first step: the next corner is the turn at the wall's open end.
  const Vector3 corner = agent.SteeringTarget();
  EXPECT_NEAR(corner.x, 4.4f, 0.4f);
  EXPECT_NEAR(corner.z, 1.1f, 0.4f);
  float remaining = agent.RemainingDistance();
  // By way of the corners near (4.4, 1.1) and (4.4, 2.9) the path is about 8.4 + 1.8 + 6.7 = 16.9
  // m; the straight line through the wall would be 14 m.
  EXPECT_GT(remaining, 16.0f);
  EXPECT_LT(remaining, 18.0f);

  bool facedMovement = false;
  for (int second = 0; second < 10 && Vector3::Distance(node.Position(), kFarSide) > 1.5f; ++second) {
    // The wall is checked after every frame but progress only once a second, where the path left
    // must have shrunk by more than 1 m. That catches an agent which gets stuck or circles.
    for (int f = 0; f < 60; ++f) {
      world.Step(kFrame);
      ASSERT_FALSE(InWall(node.Position())) << node.Position().x << ", " << node.Position().z;
      const Vector3 v = agent.Velocity();
      // Facing is judged only above 2 m/s, which also keeps the division away from a zero
      // velocity. A dot product of 0.95 allows about 18 degrees between heading and movement, and
      // one such frame is enough.
      if (Flat(v) > 2 && Vector3::Dot(node.Forward(), v / v.Magnitude()) > 0.95f) facedMovement = true;
    }
    const float now = agent.RemainingDistance();
    EXPECT_LT(now, remaining - 1.0f) << "after " << second + 1 << " s";
    remaining = now;
  }
  EXPECT_TRUE(facedMovement);

  RunFor(world, 1);
  const float left = Vector3::Distance(node.Position(), kFarSide);
  EXPECT_LE(left, 1.1f);
  EXPECT_GE(left, 0.7f) << "stopped short of the destination, not on it";
  EXPECT_NEAR(node.Position().y, 0, 0.15f) << "height from the mesh";
  EXPECT_LT(agent.Velocity().Magnitude(), 0.05f);
  EXPECT_LE(agent.RemainingDistance(), 1.1f);
  EXPECT_TRUE(agent.HasPath()) << "arriving keeps the path";
}

// What halts a walking agent where it stands, path kept.
struct FreezeCase {
  const char* name;
  std::function<void(World&, NavAgent&)> freeze;
  // Has to undo `freeze` completely: the world, and with it the time scale, carries over into the
  // next case.
  std::function<void(World&, NavAgent&)> thaw;
  bool halts;  // no movement from the very next frame
};

TEST_F(NavAgentTest, StoppingAndPausingFreezeTheAgentOnItsPath) {
  const FreezeCase cases[] = {
      {"stopped", [](World&, NavAgent& a) { a.isStopped = true; },
       [](World&, NavAgent& a) { a.isStopped = false; }, false},
      {"stopped with zero velocity",
       [](World&, NavAgent& a) {
         a.isStopped = true;
         a.SetVelocity(Vector3::Zero());
       },
       [](World&, NavAgent& a) { a.isStopped = false; }, true},
      {"time scale 0", [](World& w, NavAgent&) { w.Time().timeScale = 0; },
       [](World& w, NavAgent&) { w.Time().timeScale = 1; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& agent = AddAgent(scene, kStart);
    Node& node = agent.GetNode();
    ASSERT_TRUE(agent.SetDestination(kFarSide));
    RunFor(world, 1);
    c.freeze(world, agent);
    const Vector3 before = node.Position();
    world.Step(kFrame);
    // Setting `isStopped` alone lets the agent brake over several frames, so only the other cases
    // must hold their position at once.
    if (c.halts) {
      EXPECT_EQ(node.Position(), before);
    }
    RunFor(world, 0.5f);  // braking from 3.5 m/s at 8 m/s^2 takes under 0.5 s
    const Vector3 settled = node.Position();
    const float remaining = agent.RemainingDistance();
    // The run is counted in frames of fixed length, not in scaled time, so it also ends while the
    // time scale is 0.
    RunFor(world, 1);
    EXPECT_LT(Vector3::Distance(node.Position(), settled), 1e-4f);
    // Braking from 3.5 m/s at 8 m/s^2 covers 3.5 * 3.5 / 16, about 0.77 m, so 1 m leaves some
    // margin.
    EXPECT_LT(Vector3::Distance(settled, before), 1.0f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-3f);

    c.thaw(world, agent);
    EXPECT_TRUE(RunUntil(
        world, [&] { return agent.RemainingDistance() < 0.1f; }, 10));
    // The next case starts from the same spot in the same world, so this agent must be gone from
    // the crowd.
    node.RemoveNow();
  }
}

TEST_F(NavAgentTest, ZeroVelocityRestartsFromRest) {
  NavAgent& agent = AddAgent(scene, kStart);
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  RunFor(world, 1);
  ASSERT_GT(agent.Velocity().Magnitude(), 3.0f);
  agent.SetVelocity(Vector3::Zero());
  EXPECT_EQ(agent.Velocity(), Vector3::Zero());
  world.Step(kFrame);
  // One frame may add no more than acceleration * kFrame: 8 / 60, about 0.13 m/s. A larger value
  // would mean the old velocity had survived the reset.
  EXPECT_LE(agent.Velocity().Magnitude(), agent.acceleration * kFrame + 1e-3f);
}

TEST_F(NavAgentTest, TargetOffTheMeshIsNoPathAndKeepsTheCurrentOne) {
  NavAgent& agent = AddAgent(scene, kStart);
  // Beside the floor, which ends at x = 10, then high above the start, then well below it.
  const Vector3 offMesh[] = {{40, 0, 0}, {0, 30, -6}, {0, -5, -6}};
  for (Vector3 target : offMesh) {
    SCOPED_TRACE(testing::Message() << target.x << ", " << target.y << ", " << target.z);
    EXPECT_FALSE(agent.SetDestination(target));
    EXPECT_FALSE(agent.HasPath());
    // The distance also reads 0 when there is no path, so a small value means arrival only if a
    // destination was accepted first.
    EXPECT_EQ(agent.RemainingDistance(), 0);
  }
  RunFor(world, 0.5f);
  EXPECT_LT(Flat(agent.GetNode().Position() - kStart), 1e-3f);

  ASSERT_TRUE(agent.SetDestination(kFarSide));
  // A refused request must leave the earlier path and destination untouched, not clear them.
  EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.Destination().z, kFarSide.z, 1e-3f);
}

TEST_F(NavAgentTest, UnreachableTargetLeadsToTheNearestReachablePoint) {
  AddBox(scene, "Island", {0, 4.5f, 30}, {6, 1, 6});
  NavAgent& agent = AddAgent(scene, kStart);
  ASSERT_TRUE(agent.SetDestination({0, 5, 30}));
  EXPECT_TRUE(agent.IsPathPartial());
  // The reported destination is where the path ends, not the point asked for: the floor stops at z
  // = 10 and the agent keeps 0.4 m from its edge, giving 9.6.
  EXPECT_NEAR(agent.Destination().z, 9.6f, 0.3f);
  EXPECT_TRUE(RunUntil(
      world, [&] { return agent.RemainingDistance() < 0.1f; }, 10));
  EXPECT_NEAR(agent.GetNode().Position().z, 9.6f, 0.3f);
}

TEST_F(NavAgentTest, AutoBrakingSlowsAheadOfTheDestination) {
  // A straight run through the gap; braking from 6 m/s at 4 m/s^2 needs 4.5 m.
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking ? "braking" : "no braking");
    NavAgent& agent = AddAgent(scene, {7, 0, -8}, [&](NavAgent& a) {
      a.speed = 6;
      a.acceleration = 4;
      a.autoBraking = braking;
    });
    // The run is 16 m long and speeding up to 6 m/s at 4 m/s^2 takes 4.5 m, so full speed is
    // reached well before braking has to begin.
    ASSERT_TRUE(agent.SetDestination({7, 0, 8}));
    ASSERT_TRUE(RunUntil(
        world, [&] { return agent.RemainingDistance() < 2; }, 10));
    const float speedAt2m = agent.Velocity().Magnitude();
    if (braking) {
      // Stopping within 2 m at 4 m/s^2 allows at most sqrt(2 * 4 * 2) = 4 m/s, whereas the
      // unbraked agent should still be near 6.
      EXPECT_LT(speedAt2m, 4.5f);
    } else {
      EXPECT_GT(speedAt2m, 5.5f);
    }
    RunFor(world, 2);
    EXPECT_LT(agent.RemainingDistance(), 0.3f);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.05f);
    // Otherwise the second agent would find this one standing on its destination.
    agent.GetNode().RemoveNow();
  }
}

TEST_F(NavAgentTest, RemovingAgentsWhileTheyWalkIsSafe) {
  NavAgent* agents[4];
  for (int i = 0; i < 4; ++i) {
    agents[i] = &AddAgent(scene, {-6.0f + 3 * i, 0, -6});
    ASSERT_TRUE(agents[i]->SetDestination({-6.0f + 3 * i, 0, 8}));
  }
  // Keeps hold of the node, and the component is looked up again from it after the removals.
  Ref<Node> survivor = &agents[3]->GetNode();
  RunFor(world, 0.5f);
  agents[0]->GetNode().RemoveNow();
  agents[1]->GetNode().Remove();  // at the end of the next frame
  agents[2]->Remove();            // the component alone
  world.Step(kFrame);
  EXPECT_EQ(nav.AgentCount(), 1);
  NavAgent& last = *survivor->GetComponent<NavAgent>();
  EXPECT_TRUE(RunUntil(
      world, [&] { return last.RemainingDistance() < 0.1f; }, 12));
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheNodeIs) {
  NavAgent& agent = AddAgent(scene, kStart);
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  RunFor(world, 0.5f);
  agent.SetEnabled(false);
  EXPECT_EQ(nav.AgentCount(), 0);
  EXPECT_FALSE(agent.HasPath());
  LogCapture log;
  EXPECT_FALSE(agent.SetDestination(kFarSide));
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "NavAgent: SetDestination on 'Agent' while"), 1);

  // The node is moved while the agent is out of the crowd, so enabling must read the new position
  // instead of resuming at the old one.
  agent.GetNode().SetPosition({7, 0, 6});
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(Vector3::Distance(agent.NextPosition(), {7, 0, 6}), 0.15f);
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  // From (7, 6) to (0, 8) is about 7.3 m in a straight line; a path from the old side of the wall
  // would be far longer.
  EXPECT_LT(agent.RemainingDistance(), 8) << "planned from the new place, not through the wall's end";
}

TEST_F(NavAgentTest, WarpMovesAgentAndNodeAndDropsThePath) {
  NavAgent& agent = AddAgent(scene, kStart);
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  ASSERT_TRUE(agent.Warp({7, 0.5f, 6}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_NEAR(agent.GetNode().Position().x, 7, 1e-3f);
  // The warp asked for y = 0.5, but the agent is put down at the height of the mesh.
  EXPECT_NEAR(agent.GetNode().Position().y, 0, 0.15f);
  EXPECT_NEAR(agent.GetNode().Position().z, 6, 1e-3f);
  RunFor(world, 0.5f);
  EXPECT_LT(Flat(agent.GetNode().Position() - Vector3{7, 0, 6}), 1e-3f);

  EXPECT_FALSE(agent.Warp({40, 0, 0}));
  EXPECT_NEAR(agent.GetNode().Position().x, 7, 1e-3f);
}

TEST_F(NavAgentTest, MovesOfTheNodeByOtherCodeAreKeptAlongTheMesh) {
  // Stopped, so that any movement seen at first comes from the test's own changes to the node.
  NavAgent& agent = AddAgent(scene, {0, 0, 0}, [](NavAgent& a) { a.isStopped = true; });
  Node& node = agent.GetNode();
  world.Step(kFrame);
  // A sideways strafe is kept, not undone by the agent.
  node.Translate({1, 0, 0});
  world.Step(kFrame);
  EXPECT_NEAR(node.Position().x, 1, 1e-3f);
  EXPECT_NEAR(agent.NextPosition().x, 1, 1e-3f);
  // A push into the wall stops at the walkable edge.
  node.Translate({0, 0, 1.5f});
  world.Step(kFrame);
  EXPECT_NEAR(node.Position().z, 1.1f, 0.15f);
  // A placement beyond the wall is taken as it is, and the path planned from there.
  node.SetPosition({0, 0, 6});
  world.Step(kFrame);
  EXPECT_LT(Flat(node.Position() - Vector3{0, 0, 6}), 1e-3f);
  agent.isStopped = false;
  ASSERT_TRUE(agent.SetDestination({0, 0, -6}));
  EXPECT_GT(agent.RemainingDistance(), 15.0f) << "round the wall";
  node.SetPosition({-6, 0, -1});
  world.Step(kFrame);
  EXPECT_TRUE(agent.HasPath());
  // No new destination is given: the agent plans again to the old one. From (-6, -1) to (0, -6) is
  // sqrt(36 + 25), about 7.8 m.
  EXPECT_NEAR(agent.RemainingDistance(), std::sqrt(61.0f), 0.3f) << "straight from the new place";
}

TEST_F(NavAgentTest, ResetPathBrakesToAStandstill) {
  NavAgent& agent = AddAgent(scene, kStart);
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  RunFor(world, 1);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0);
  // Without a path there is no corner to steer for, so the agent's own position is returned.
  EXPECT_EQ(agent.SteeringTarget(), agent.NextPosition());
  RunFor(world, 0.5f);
  const Vector3 settled = agent.GetNode().Position();
  RunFor(world, 1);
  EXPECT_LT(Vector3::Distance(agent.GetNode().Position(), settled), 1e-4f);
  EXPECT_LT(agent.Velocity().Magnitude(), 1e-3f);
}

TEST_F(NavAgentTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
  NavAgent& agent = AddAgent(scene, kStart, [](NavAgent& a) {
    a.updatePosition = false;
    a.updateRotation = false;
  });
  ASSERT_TRUE(agent.SetDestination(kFarSide));
  const Quaternion facing = agent.GetNode().Rotation();
  RunFor(world, 1);
  EXPECT_EQ(agent.GetNode().Position(), kStart);
  EXPECT_EQ(agent.GetNode().Rotation(), facing);
  // The simulated agent covers about 2.7 m in this second: 0.77 m while reaching 3.5 m/s, then 2 m
  // at that speed.
  EXPECT_GT(Vector3::Distance(agent.NextPosition(), kStart), 2);
}

TEST_F(NavAgentTest, SpawnedCopyTakesSettingsButNotThePath) {
  NavAgent& original = AddAgent(scene, kStart, [](NavAgent& a) { a.speed = 2; });
  ASSERT_TRUE(original.SetDestination(kFarSide));
  RunFor(world, 0.5f);
  Node& copyNode = scene.Spawn(original.GetNode(), {7, 0, -6}, Quaternion::Identity());
  NavAgent& copy = *copyNode.GetComponent<NavAgent>();
  EXPECT_EQ(nav.AgentCount(), 2);
  EXPECT_EQ(copy.speed, 2);
  EXPECT_FALSE(copy.HasPath());
  RunFor(world, 0.5f);
  EXPECT_LT(Flat(copyNode.Position() - Vector3{7, 0, -6}), 1e-3f);
  original.GetNode().RemoveNow();
  ASSERT_TRUE(copy.SetDestination(kFarSide));
  // At 2 m/s the roughly 16 m round the wall takes about 8 s, hence the longer limit.
  EXPECT_TRUE(RunUntil(
      world, [&] { return copy.RemainingDistance() < 0.1f; }, 12));
}

TEST_F(NavAgentTest, AgentsMeetingHeadOnStepAroundEachOtherWhileALoneOneWalksStraight) {
  // Two agents swap ends of one line across open floor; a third walks alone, far off.
  NavAgent& east = AddAgent(scene, {-6, 0, -6});
  NavAgent& west = AddAgent(scene, {6, 0, -6});
  NavAgent& alone = AddAgent(scene, {-8, 0, 8});
  ASSERT_TRUE(east.SetDestination({6, 0, -6}));
  ASSERT_TRUE(west.SetDestination({-6, 0, -6}));
  ASSERT_TRUE(alone.SetDestination({8, 0, 8}));
  float closest = INFINITY, strayed = 0;
  const bool arrived = RunUntil(
      world,
      [&] {
        // Both extremes are gathered in the stop condition because it is evaluated after each
        // frame; checking only at the end would miss the moment of passing.
        closest = std::min(closest, Flat(east.GetNode().Position() - west.GetNode().Position()));
        strayed = std::max(strayed, std::fabs(alone.GetNode().Position().z - 8));
        return east.RemainingDistance() < 0.2f && west.RemainingDistance() < 0.2f;
      },
      10);
  EXPECT_TRUE(arrived);
  // Centre distance: the two radii add up to 0.8 m, so a slight overlap of up to 0.1 m is
  // tolerated.
  EXPECT_GT(closest, 0.7f) << "two 0.4 m agents pass without running into each other";
  EXPECT_LT(strayed, 0.01f) << "with nobody near, the agent keeps to its line";
}

TEST_F(NavAgentTest, FullCrowdRefusesTheExtraAgentWithOneError) {
  NavMeshSettings settings;
  settings.maxAgents = 2;
  nav.SetSettings(settings);
  LogCapture log;
  NavAgent* agents[3];
  for (int i = 0; i < 3; ++i) agents[i] = &AddAgent(scene, {-6.0f + 3 * i, 0, -6});
  // Runs over many frames so that an error repeated on each retry would show up in the count
  // below.
  RunFor(world, 0.25f);
  EXPECT_TRUE(agents[0]->IsOnNavMesh());
  EXPECT_TRUE(agents[1]->IsOnNavMesh());
  EXPECT_FALSE(agents[2]->IsOnNavMesh());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "NavMesh: the crowd is full (2 agents)"), 1);
  agents[0]->GetNode().RemoveNow();
  world.Step(kFrame);
  EXPECT_TRUE(agents[2]->IsOnNavMesh()) << "joins once there is room";
}

TEST_F(NavAgentTest, ValidateRaisesNegativeValues) {
  // Capturing starts before the agent is added, since the values are corrected and the warnings
  // logged during that call, with no frame stepped.
  LogCapture log;
  NavAgent& agent = AddAgent(scene, kStart, [](NavAgent& a) {
    a.speed = -1;
    a.radius = 0;
  });
  EXPECT_EQ(agent.speed, 0);
  // Radius has a small positive minimum, so 0 is raised too, while a speed of 0 is accepted.
  EXPECT_EQ(agent.radius, 0.01f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "NavAgent: speed of 'Agent' is below 0; using 0."), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "NavAgent: radius of 'Agent'"), 1);
}

}  // namespace
