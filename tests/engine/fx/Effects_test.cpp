/*
 * Runs particle systems and a line renderer in a real world without drawing anything. Particle
 * tests configure a system through the fixture, advance it by whole frames and compare the live
 * particles with counts worked out from rate, burst, duration and lifetime. One test drives the
 * effects module directly, so that the allocations it counts come from the simulation and not from
 * the rest of a frame. The line test checks stored points, range errors and the switch between
 * world and node space.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsSystem.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {

// A sixteenth is exact in binary, so adding up frames gives exact times: 4 frames are 0.25 s and
// 16 are 1 s. With 1/60 the checks at the end of a cycle could fall a frame early or late.
constexpr float kFrame = 1.0f / 16;

class ParticleTest : public testing::Test {
 protected:
  template <class F>
  ParticleSystem& Make(F configure) {
    Node& n = world.ActiveScene().CreateNode("Effect");
    // The settings are passed in with the new component, so playOnEnable is already set when it is
    // enabled. Setting it on the returned reference would be too late for that.
    return n.AddComponent<ParticleSystem>(configure);
  }
  World world;
};

TEST_F(ParticleTest, EmitsAgesAndStopsAfterItsDuration) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.duration = 1;
    p.looping = false;
    p.emissionRate = 10;
    p.burstCount = 5;
    p.startLifetime = 0.5f;
  });
  ps.Play();
  EXPECT_EQ(ps.ParticleCount(), 5);  // the burst

  world.RunFrames(4, kFrame);  // 0.25 s: the burst plus 2.5 owed by the rate
  // 10 a second for 0.25 s is 2.5 particles. Only the 2 whole ones are out, which with the burst
  // of 5 makes 7.
  EXPECT_EQ(ps.ParticleCount(), 7);
  for (const Particle& p : ps.Particles()) EXPECT_LE(p.age, 0.25f);

  world.RunFrames(12, kFrame);  // 1 s: the cycle is over
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());  // its last particles still fly
  // The burst lived 0.5 s and is long gone; what is left was emitted by the rate in the last half
  // second.
  EXPECT_GT(ps.ParticleCount(), 0);
  for (const Particle& p : ps.Particles()) EXPECT_LT(p.age, p.lifetime);

  // 8 frames are 0.5 s, a full lifetime, so even the particle emitted last has expired.
  world.RunFrames(8, kFrame);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndStopPlayRestarts) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.duration = 0.5f;
    p.emissionRate = 0;
    p.burstCount = 3;
    // Longer than the whole test, so no particle dies and the count is the sum of the bursts so
    // far.
    p.startLifetime = 10;
    p.playOnEnable = true;
  });
  EXPECT_EQ(ps.ParticleCount(), 3);
  // 1 s holds two cycles of 0.5 s, each with a burst of 3, on top of the 3 from enabling: 9.
  world.RunFrames(16, kFrame);  // two more cycles
  EXPECT_TRUE(ps.IsEmitting());
  EXPECT_EQ(ps.ParticleCount(), 9);

  ps.Play();  // already playing: no restart
  EXPECT_EQ(ps.ParticleCount(), 9);
  // Stop ends the emission but leaves the 9 living particles, so the new burst brings the count to
  // 12.
  ps.Stop();
  ps.Play();  // the muzzle flash's restart: a new cycle and burst
  EXPECT_EQ(ps.ParticleCount(), 12);
  EXPECT_FLOAT_EQ(ps.Time(), 0.0f);

  // Without living particles and without emission nothing is left to play. Stop alone would leave
  // the system playing until its last particle died.
  ps.Clear();
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhereParticlesStartAndFly) {
  struct Case {
    // The expected values depend on the space. In World the particle starts at the node's position
    // and flies along its turned forward, +X. In Local it starts at the origin and keeps the plain
    // forward, +Z, since the node's pose is not part of its numbers.
    ParticleSpace space;
    Vector3 position, velocity;
  } cases[] = {{ParticleSpace::World, {5, 0, 0}, {2, 0, 0}}, {ParticleSpace::Local, {0, 0, 0}, {0, 0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    ParticleSystem& ps = Make([&](ParticleSystem& p) {
      p.simulationSpace = c.space;
      p.startSpeed = 2;
      p.coneAngle = 0;
      p.emissionRate = 0;
    });
    ps.GetNode().SetPosition({5, 0, 0});
    ps.GetNode().SetEulerAngles({0, 90, 0});  // forward is +X in the world
    ps.Emit(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.position.x, c.position.x, 1e-5f);
    EXPECT_NEAR(p.velocity.x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(p.velocity.z, c.velocity.z, 1e-5f);
    ps.GetNode().RemoveNow();
  }
}

TEST_F(ParticleTest, GravityModifierPullsParticlesDown) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.simulationSpace = ParticleSpace::World;
    p.startSpeed = 0;
    p.gravityModifier = 2;
    p.startLifetime = 10;
  });
  ps.GetNode().SetEulerAngles({0, 0, 90});  // gravity is the world's, whatever the node's turn
  ps.Emit(1);
  world.RunFrames(8, kFrame);
  // Twice 9.81 for 8 frames, 0.5 s. If the node's turn about Z were applied to the pull, it would
  // show up in x, which the last check rules out.
  EXPECT_NEAR(ps.Particles()[0].velocity.y, -2 * 9.81f * 0.5f, 1e-3f);
  EXPECT_LT(ps.Particles()[0].position.y, 0.0f);
  EXPECT_NEAR(ps.Particles()[0].position.x, 0.0f, 1e-5f);
}

TEST_F(ParticleTest, PoolCapsTheCountAndSteadyPlayAllocatesNothing) {
  ParticleSystem& ps = Make([](ParticleSystem& p) {
    p.emissionRate = 2000;
    p.burstCount = 50;
    p.duration = 0.2f;
    p.startLifetime = 0.3f;
    p.maxParticles = 100;
  });
  ps.Play();
  EffectsSystem& fx = world.GetModule<EffectsSystem>();
  // One step before counting starts, so that what is set up on the first pass is not counted as
  // steady play.
  fx.Simulate(kFrame, kFrame);

  TestSupport::AllocationCounter counter;
  // The counter sees this program's allocations (through a volatile pointer, or an
  // optimising build drops the pair).
  int* volatile probe = new int(1);
  delete probe;
  ASSERT_EQ(counter.Count(), 1u);
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    fx.Simulate(kFrame, kFrame);
    most = std::max(most, ps.ParticleCount());
  }
  // The one taken off is the probe's own allocation.
  EXPECT_EQ(counter.Count() - 1, 0u);
  // The rate alone owes 2000 / 16 = 125 particles a frame, more than the pool holds, so the count
  // must reach the limit and never pass it.
  EXPECT_EQ(most, 100);
}

TEST(LineRenderer, HoldsPointsInEitherSpace) {
  LogCapture log;
  World world;
  Node& n = world.ActiveScene().CreateNode("GrenadeArc");
  n.SetPosition({0, 1, 0});
  LineRenderer& line = n.AddComponent<LineRenderer>();
  EXPECT_EQ(world.GetModule<EffectsSystem>().LineRenderers().size(), 1u);

  const std::vector<Vector3> arc = {{0, 1, 0}, {1, 2, 0}, {2, 1.5f, 0}};
  line.SetPositions(arc);
  EXPECT_EQ(line.PositionCount(), 3);
  // Index 2 is the last of the 3 points. The next index equals the count and must neither write
  // nor grow the list.
  line.SetPosition(2, {2, 0, 0});
  line.SetPosition(3, {9, 9, 9});  // out of range: logged once, ignored
  line.SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "LineRenderer: point 3 of node 'GrenadeArc' is out of range"), 1);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
  EXPECT_EQ(line.GetPosition(2), Vector3(2, 0, 0));

  line.useWorldSpace = false;
  // The stored points are not converted by the switch. Point 1 is still (1, 2, 0), now read
  // relative to the node at (0, 1, 0), which gives (1, 3, 0).
  EXPECT_EQ(line.WorldPosition(1), Vector3(1, 3, 0));
  line.SetPositionCount(0);
  EXPECT_TRUE(line.Positions().empty());
}

}  // namespace
