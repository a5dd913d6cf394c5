// Enemies from the sky and in waves: the spawner's pace, the parachutists'
// drift, canopy and landing, the wave generator's own count, the helicopter's loop.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "SkyDropFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyGenerator.h"
#include "game/enemies/Helicopter.h"
#include "game/match/EnemyParachute.h"
#include "game/match/SpawnerQuota.h"
#include "game/match/enemySpawner.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/SkyDropRigs.h"

using namespace SkyDropTest;

namespace {
// Steps enemy arrivals headless at 1/60 s a frame and checks them by game time, position, node
// name and captured log text. The spawner and helicopter tests make a bare World of their own.
// Parachutes adds a floor, a player, soldier templates and a parachutist template to SkyScene, and
// Waves puts a generator on top of that. In those two fixtures Build or BuildWaves comes first,
// then Start, which bakes the navigation mesh over the floor and runs the first frame. Random is
// seeded through a static call, so tests that need repeatable draws seed it themselves.
const auto* const g_env = testing::AddGlobalTestEnvironment(new SkyDropPreferences);

// --- the spawner ----------------------------------------------------------------------------

std::vector<double> ReleaseTimes(uint32_t seed, float seconds) {
  // Seeded before the world exists, so two calls with one seed start from the same random state
  // whatever ran earlier in the process.
  Random::Seed(seed);
  World world;
  Scene& scene = world.ActiveScene();
  Node& marker = scene.CreateNode("Marker");
  // The template itself stays inactive; the copies are expected to be active, so the release has
  // to switch them on.
  marker.SetActive(false);
  marker.SetLocalPosition({1, 2, 3});
  Node& spawnerNode = scene.CreateNode("Spawner");
  spawnerNode.SetPosition({10, 50, 0});
  auto& spawner = spawnerNode.AddComponent<enemySpawner>([&](enemySpawner& s) { s.Enemys = marker; });
  std::vector<double> times;
  // One frame at a time, so a release is stamped with the game time of the frame it happened in,
  // exact to 1/60 s.
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    world.RunFrames(1, kFrame);
    while (static_cast<int>(times.size()) < spawner.Released()) times.push_back(world.Time().gameTime);
  }
  // Each copy was let go at the scene root, where the template sits relative to the spawner.
  int copies = 0;
  for (Node* root : scene.Roots())
    if (root->name == "Marker(Clone)") {
      ++copies;
      EXPECT_TRUE(root->ActiveSelf());
      // Spawner at (10, 50, 0) plus the template's local (1, 2, 3) gives (11, 52, 3).
      EXPECT_LT(Vector3::Distance(root->Position(), {11, 52, 3}), 1e-4f);
    }
  EXPECT_EQ(copies, spawner.Released());
  // A copy left as a child would move and switch off with the spawner.
  EXPECT_EQ(spawnerNode.Children().size(), 0u);
  return times;
}

TEST(Spawner, ReleasesFromTenSecondsOnAtAPaceThatRepeatsWithTheSeed) {
  const std::vector<double> times = ReleaseTimes(7, 60);
  // At the slowest, gaps alternate 1 s and 2 s, two releases in 3 s, so 50 s still holds about 33;
  // asking for 30 leaves a margin.
  ASSERT_GE(times.size(), 30u) << "50 s of releases at gaps of 1 to 2 s";
  EXPECT_NEAR(times[0], 10, 0.02);
  EXPECT_NEAR(times[1], 11, 0.02);
  bool sawLongGap = false;
  for (size_t i = 2; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    SCOPED_TRACE(i);
    // Gap i runs from release i - 1 to release i. Odd gaps, like the one from 10 s to 11 s, are
    // fixed at 1 s; even gaps are drawn as 1 s or 2 s.
    if (i % 2 == 1) {
      EXPECT_NEAR(gap, 1, 0.02) << "every other gap is one second";
    } else {
      EXPECT_TRUE(std::abs(gap - 1) < 0.02 || std::abs(gap - 2) < 0.02) << gap;
      sawLongGap |= gap > 1.5;
    }
  }
  // Without this, a spawner stuck at one release a second would pass the loop above.
  EXPECT_TRUE(sawLongGap);
  // Compares the times exactly, without a tolerance: the frame step is fixed, so the same draws
  // must land on the same frames.
  EXPECT_EQ(ReleaseTimes(7, 60), times) << "the same seed, the same match";
}

TEST(Spawner, WithoutATemplateSaysSoAndReleasesNothing) {
  World world;
  // Capturing starts before the component is added, so a message logged while it is being set up
  // counts too.
  LogCapture log;
  auto& spawner = world.ActiveScene().CreateNode("Spawner").AddComponent<enemySpawner>();
  // Runs 2 s past the usual first release at 10 s; the count of 1 below also rules out an error
  // repeated each frame.
  world.RunFrames(60 * 12, kFrame);
  EXPECT_EQ(spawner.Released(), 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "enemySpawner: no Enemys template"), 1);
}

// A match's spawner stops at its quota: the release that reaches it is the last,
// and the copies already out stay.
TEST(Spawner, AQuotaEndsTheReleasesAtTotalEmeny) {
  World world;
  Scene& scene = world.ActiveScene();
  Node& marker = scene.CreateNode("Marker");
  marker.SetActive(false);
  Node& spawnerNode = scene.CreateNode("Spawner");
  auto& spawner = spawnerNode.AddComponent<enemySpawner>([&](enemySpawner& s) {
    s.Enemys = marker;
    s.totalEmeny = 4;
  });
  spawnerNode.AddComponent<SpawnerQuota>();
  // The fourth release comes by 16 s at the latest (10 s plus three gaps of up to 2 s), which
  // leaves 24 s in which a fifth would show.
  world.RunFrames(60 * 40, kFrame);  // 10 s to the first release, then one every 1 to 2 s
  EXPECT_EQ(spawner.Released(), 4);
  // Reaching the quota switches off the whole spawner node. The copies sit at the scene root, not
  // under it, so they are unaffected.
  EXPECT_FALSE(spawnerNode.ActiveSelf());
  int copies = 0;
  for (Node* root : scene.Roots()) copies += root->name == "Marker(Clone)";
  EXPECT_EQ(copies, 4);
}

TEST(Spawner, AQuotaWithoutASpawnerSaysWhereItBelongs) {
  World world;
  LogCapture log;
  Node& n = world.ActiveScene().CreateNode("Lonely");
  n.AddComponent<SpawnerQuota>();
  world.RunFrames(3, kFrame);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "SpawnerQuota: 'Lonely' has no enemySpawner"), 1);
  // A misplaced quota must not switch off the node it sits on.
  EXPECT_TRUE(n.ActiveSelf());
}

// --- parachutists --------------------------------------------------------------------------------

class Parachutes : public SkyScene {
 protected:
  // The default of 8 leaves the routes as built; a smaller number cuts each template's route to
  // that many points.
  void Build(int waypoints = 8) {
    // The floor reaches 60 m from the origin each way, so the player at z = -50 still stands on
    // it.
    Ground({0, 0, 0}, 120);
    PlayerRigOptions o;
    o.position = {0, 0, -50};
    o.withCamera = false;
    BuildPlayerRig(scene, o);
    bullet = &BuildEnemyBulletTemplate(scene);
    soldiers = BuildSoldierTemplates(scene, *bullet, {0, 0, 10}, 8);
    if (waypoints < 8)
      for (SoldierRig& s : soldiers) s.soldier->PatrollingSettings.Waypoints.resize(static_cast<size_t>(waypoints));
    // The parachutist is given names, not nodes, and picks its soldier by name, so these must
    // match the template nodes.
    for (const SoldierRig& s : soldiers) names.push_back(s.node->name);
    BuildParachuteHeading(scene);
    parachute = &BuildEnemyParachuteTemplate(scene, names);
  }
  // Spawns a parachutist at `at`. With `floating` its gravity is off, so it stays up long enough
  // to reach the canopy's opening time.
  Node& Drop(Vector3 at, bool floating = false) {
    Node& p = scene.Spawn(*parachute, at, Quaternion::Identity());
    if (floating) p.GetComponent<Rigidbody>()->useGravity = false;
    return p;
  }
  // Call after Build, once the floor and other static geometry exist: the mesh is built from the
  // scene as it stands.
  void Start() {
    ASSERT_TRUE(world.GetModule<NavMesh>().Build(scene));
    Frames(1);
  }

  // The pointers stay null until Build runs; it fills all four fields.
  Node* bullet = nullptr;
  std::vector<SoldierRig> soldiers;
  std::vector<std::string> names;
  Node* parachute = nullptr;
};

// Twelve parachutists held aloft: each picks a template by name, drifts its
// drawn step every frame (to -x only when xRange is 0) and opens 12 to 14 s in.
TEST_F(Parachutes, DriftAndCanopyFollowTheirDraws) {
  Build();
  // Seeded after Build and just before the drops, so draws made while building the rigs cannot
  // shift the parachutists' own.
  Random::Seed(3);
  std::vector<Node*> drops;
  for (int i = 0; i < 12; ++i) drops.push_back(&Drop({0, 40, static_cast<float>(i) * 5 - 30}, true));  // apart across the drift
  Start();
  std::set<int> ranges;
  std::vector<Vector3> before;
  for (Node* d : drops) before.push_back(d->Position());
  Frames(30);
  for (size_t i = 0; i < drops.size(); ++i) {
    SCOPED_TRACE(i);
    auto* p = drops[i]->GetComponent<EnemyParachute>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Enemy);
    EXPECT_NE(std::find(names.begin(), names.end(), p->Enemy->name), names.end());
    EXPECT_EQ(p->enemyBehaviour.Get(), p->Enemy->GetComponent<EnemyBehaviour>());
    ranges.insert(p->xRange);
    EXPECT_GE(p->xRange, 0);
    EXPECT_LE(p->xRange, 2);
    // xRange 0 gives a negative step, 1 and 2 a positive one.
    EXPECT_EQ(p->xVal < 0, p->xRange == 0);
    EXPECT_GE(std::abs(p->xVal), 0.1f);
    EXPECT_LE(std::abs(p->xVal), 0.3f);
    const Vector3 moved = drops[i]->Position() - before[i];
    // The step is in metres a frame: an xVal of 0.2 moves 6 m in these 30 frames, while z moves 3
    // m for everyone.
    EXPECT_NEAR(moved.x, p->xVal * 30, 1e-3f);
    EXPECT_NEAR(moved.z, 0.1f * 30, 1e-3f);
    EXPECT_NEAR(drops[i]->EulerAngles().x, 20, 0.01f) << "the heading of \"rot (20,0,0)\"";
  }
  // Guards against a draw that returns the same range for all twelve.
  EXPECT_GE(ranges.size(), 2u);

  // Paused, nobody drifts.
  before.clear();
  for (Node* d : drops) before.push_back(d->Position());
  // Frames keep running while game time stands still, so a step applied regardless of the time
  // scale would show here.
  world.Time().timeScale = 0;
  Frames(20);
  world.Time().timeScale = 1;
  for (size_t i = 0; i < drops.size(); ++i) EXPECT_LT(Vector3::Distance(drops[i]->Position(), before[i]), 1e-5f) << i;

  // -1 marks a canopy not yet seen open; one that stays shut to the end keeps it and fails the
  // lower bound below.
  std::vector<double> openedAt(drops.size(), -1);
  RunUntil(
      [&] {
        // Keeps the first frame on which the flag is seen, since later passes skip entries already
        // filled.
        for (size_t i = 0; i < drops.size(); ++i)
          if (openedAt[i] < 0 && drops[i]->GetComponent<Animator>()->GetBool("open")) openedAt[i] = Now();
        return std::none_of(openedAt.begin(), openedAt.end(), [](double t) { return t < 0; });
      },
      16);
  for (double t : openedAt) {
    EXPECT_GE(t, 12 - 0.05);
    EXPECT_LE(t, 14 + 0.05);
    // The delay is drawn in whole seconds, so the openings fall at 12, 13 or 14 s.
    EXPECT_NEAR(t, std::round(t), 0.05) << "whole seconds";
  }
}

// Landing turns the parachutist into a soldier of the chosen template, with the
// route shuffled, and leaves nothing of the fall behind.
TEST_F(Parachutes, LandingLeavesASoldierThatJoinsTheFight) {
  struct Case {
    const char* name;
    float height;
    bool firstFrame;
  } cases[] = {{"from 12 m", 12, false}, {"already on the ground", 0, true}};
  Build();
  Start();
  // Route points by template name, recorded before any drop so that the landed soldier can be
  // compared with its own template.
  std::map<std::string, std::set<const Node*>> routes;
  for (const SoldierRig& t : soldiers)
    for (auto& w : t.soldier->PatrollingSettings.Waypoints) routes[t.node->name].insert(w.Destination.Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Ref turns false once the node is destroyed, which is how the test sees the landing.
    Ref<Node> dropRef(Drop({0, c.height, 0}));
    Frames(1);
    if (c.firstFrame) {
      EXPECT_FALSE(dropRef) << "lands on its first frame, and its node goes";
    }
    // The first-frame case is already gone and skips the wait; the drop from 12 m gets up to 5 s.
    ASSERT_TRUE(!dropRef || RunUntil([&] { return !dropRef; }, 5)) << "the parachutist's node goes once it has landed";
    Node* soldier = nullptr;
    // Being active and named "(Clone)" tells the landed soldier from the templates.
    for (Node* r : scene.Roots())
      if (r->ActiveSelf() && r->GetComponent<EnemyBehaviour>() && r->name.ends_with("(Clone)")) soldier = r;
    ASSERT_NE(soldier, nullptr);
    // Cuts the seven characters of "(Clone)" to get back the template's name.
    const std::string chosen = soldier->name.substr(0, soldier->name.size() - 7);
    ASSERT_EQ(routes.count(chosen), 1u) << chosen;
    EXPECT_LT(soldier->Position().y, 0.5f);
    if (c.firstFrame) {
      EXPECT_NEAR(soldier->Position().x, 0, 1e-3f) << "no drift";
    }
    auto* e = soldier->GetComponent<EnemyBehaviour>();
    std::set<const Node*> shuffled;
    for (auto& w : e->PatrollingSettings.Waypoints) shuffled.insert(w.Destination.Get());
    // Sets ignore order, so a shuffle passes while a lost or foreign point fails.
    EXPECT_EQ(shuffled, routes[chosen]) << "the same points, in some order";
    Frames(2);
    EXPECT_STRNE(e->CurrentStateName(), "None") << "the soldier runs on its own";
    // Removed at once, so the next case's search cannot find this soldier.
    soldier->RemoveNow();
  }
}

TEST_F(Parachutes, AShortRouteIsReportedOnceAndLeftAlone) {
  // One waypoint is below the two a route needs, whichever template is drawn.
  Build(1);
  Start();
  LogCapture log;
  Node& drop = Drop({0, 0, 0});
  (void)drop;
  Frames(2);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "patrol waypoints; at least 2 are needed"), 1);
  int soldiersOut = 0;
  // The templates carry EnemyBehaviour too, so the node must also be active to count.
  for (Node* r : scene.Roots()) soldiersOut += r->GetComponent<EnemyBehaviour>() && r->ActiveSelf();
  EXPECT_EQ(soldiersOut, 1) << "the soldier still lands";
}

// --- waves ---------------------------------------------------------------------------------------------

class Waves : public Parachutes {
 protected:
  // points[w] holds the spawn points of wave w. Wave w uses soldier template w, wrapping round
  // past the last, so the tests can tell waves apart by name.
  void BuildWaves(std::vector<std::vector<Vector3>> points) {
    Build();
    Node& g = scene.CreateNode("Generator");
    generator = &g.AddComponent<EnemyGenerator>([&](EnemyGenerator& e) {
      for (size_t w = 0; w < points.size(); ++w) {
        GenerationWave wave;
        wave.enemyPrefab = soldiers[w % soldiers.size()].node;
        for (const Vector3& p : points[w]) {
          Node& n = scene.CreateNode("Point");
          n.SetPosition(p);
          wave.spawnPoints.push_back(n);
        }
        e.generationWaves.push_back(wave);
      }
    });
  }
  // Built afresh on each call: after a kill, index 0 refers to a soldier still alive.
  std::vector<EnemyBehaviour*> Living(const std::string& templateName) {
    std::vector<EnemyBehaviour*> out;
    for (EnemyBehaviour* e : scene.FindComponents<EnemyBehaviour>())
      if (e->GetNode().name == templateName + "(Clone)" && e->IsAlive()) out.push_back(e);
    return out;
  }
  // One grenade hit is enough to kill; the frame after it lets the generator react before a test
  // reads its counts.
  void Kill(EnemyBehaviour* e) {
    e->OnGrenadeHit(nullptr);
    Frames(1);
  }
  EnemyGenerator* generator = nullptr;
};

// Only the generator's own soldiers count: a soldier of the scene and a landed
// parachutist die without bringing the next wave, and after the last wave the
// count stays at zero.
TEST_F(Waves, TheNextWaveComesWhenTheGeneratorsOwnSoldiersAreDead) {
  BuildWaves({{{-10, 0, 20}, {10, 0, 20}}, {{0, 0, 30}}});
  SoldierRigOptions outsiderOptions;
  // The outsider stands well away from the spawn points and from the drop at x = -20, so position
  // is enough to tell them apart.
  outsiderOptions.position = {20, 0, 0};
  outsiderOptions.bulletTemplate = bullet;
  SoldierRig outsider = BuildSoldierRig(scene, outsiderOptions);
  Start();
  Drop({-20, 0, 0});
  Frames(2);
  const std::string first = soldiers[0].node->name, second = soldiers[1].node->name;
  ASSERT_EQ(Living(first).size(), 2u);
  EXPECT_EQ(generator->_aliveEnemies, 2);
  // Either soldier may come first in the list, so both are tried; 1.5 m allows for movement since
  // the spawn.
  EXPECT_TRUE(Vector3::Distance(Living(first)[0]->GetNode().Position(), {-10, 0, 20}) < 1.5f ||
              Vector3::Distance(Living(first)[1]->GetNode().Position(), {-10, 0, 20}) < 1.5f)
      << "one soldier per spawn point";

  Kill(outsider.soldier);
  std::vector<EnemyBehaviour*> landed;
  // The landed soldier is found by place, within 3 m of where it was dropped.
  for (EnemyBehaviour* e : scene.FindComponents<EnemyBehaviour>())
    if (e->IsAlive() && Vector3::Distance(e->GetNode().Position(), {-20, 0, 0}) < 3) landed.push_back(e);
  ASSERT_EQ(landed.size(), 1u) << "the parachutist landed as a soldier";
  Kill(landed[0]);
  EXPECT_EQ(generator->_aliveEnemies, 2) << "kills of others do not count";
  EXPECT_EQ(generator->_currentWaveIndex, 0);

  Kill(Living(first)[0]);
  // One of two is dead, so the second wave must still hold back.
  EXPECT_EQ(generator->_aliveEnemies, 1);
  EXPECT_TRUE(Living(second).empty());
  Kill(Living(first)[0]);
  ASSERT_EQ(generator->_currentWaveIndex, 1);
  ASSERT_EQ(Living(second).size(), 1u);
  EXPECT_LT(Vector3::Distance(Living(second)[0]->GetNode().Position(), {0, 0, 30}), 1.5f);

  Kill(Living(second)[0]);
  // With two waves, index 2 means past the last one.
  EXPECT_EQ(generator->_currentWaveIndex, 2);
  EXPECT_EQ(generator->_aliveEnemies, 0);
  // Built after the final wave, so its death tests the count when it is already zero.
  SoldierRig late = BuildSoldierRig(scene, outsiderOptions);
  Frames(1);
  Kill(late.soldier);
  EXPECT_EQ(generator->_aliveEnemies, 0) << "never below zero";
}

TEST_F(Waves, AnEmptyWaveIsSkippedAndAVanishedSoldierCounts) {
  LogCapture log;
  // Wave 0 has no spawn points, wave 1 has one and wave 2 has one; they use templates 0, 1 and 2.
  BuildWaves({{}, {{0, 0, 20}}, {{5, 0, 25}}});
  Start();
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "EnemyGenerator: wave 0"), 1);
  // The empty wave is passed over during start-up, without waiting for a death that could not
  // come.
  EXPECT_EQ(generator->_currentWaveIndex, 1);
  const std::string second = soldiers[1].node->name;
  ASSERT_EQ(Living(second).size(), 1u);
  // Removal skips the death path, so the generator has to notice that the node is gone.
  Living(second)[0]->GetNode().Remove();
  Frames(2);
  EXPECT_EQ(generator->_currentWaveIndex, 2) << "a soldier removed without dying is gone too";
  EXPECT_EQ(Living(soldiers[2].node->name).size(), 1u);
}

// --- the helicopter -------------------------------------------------------------------------------------

TEST(HelicopterLoop, FliesItsLoopForEverFacingTheNextPoint) {
  World world;
  Scene& scene = world.ActiveScene();
  const std::vector<Vector3> square{{0, 20, 0}, {40, 20, 0}, {40, 20, 40}, {0, 20, 40}};
  Helicopter& heli = BuildHelicopter(scene, square, 3);
  Node& node = heli.GetNode();
  Node* gunner = node.FindChild("Gunner");
  ASSERT_NE(gunner, nullptr);
  // Checked before any frame runs: building the helicopter already places it on point 0 and turns
  // it to point 1.
  EXPECT_LT(Vector3::Distance(node.Position(), square[0]), 1e-3f);
  EXPECT_NEAR(node.EulerAngles().y, 90, 0.1f) << "faces check point 1 (+x)";

  // Rounds to whole frames: 3.05 s is 183 and 1.95 s is 117, together the 300 frames of a 5 s leg,
  // so the checks do not slip from lap to lap.
  auto run = [&](float s) { world.RunFrames(static_cast<int>(std::lround(s / kFrame)), kFrame); };
  // Each leg: 3 s of flight, then a 2 s turn to face the following point.
  const float expectedYaw[] = {90, 0, 270, 180};  // at point i, facing point i + 1
  for (int lap = 0; lap < 2; ++lap)
    for (int leg = 1; leg <= 4; ++leg) {
      SCOPED_TRACE(testing::Message() << "lap " << lap << " leg " << leg);
      run(3.05f);
      // Taken 0.05 s into the turn, when the flight is over; leg 4 wraps round to point 0.
      EXPECT_LT(Vector3::Distance(node.Position(), square[static_cast<size_t>(leg % 4)]), 0.05f);
      run(1.95f);
      // Adding 360 before the remainder maps a yaw of -90 to 270, to match the table.
      EXPECT_NEAR(std::fmod(node.EulerAngles().y + 360, 360), expectedYaw[leg % 4], 0.5f);
      // The gunner keeps its place in the helicopter's own axes, so it must turn with the body as
      // well as move with it.
      EXPECT_LT(Vector3::Distance(gunner->Position(), node.TransformPoint({1.2f, -1, 0})), 1e-3f);
    }
  // The index counts on without wrapping: it starts at 1 and eight legs bring it to 9, which is
  // point 1 again.
  EXPECT_EQ(heli.nextPointIndex, 9);
}

TEST(HelicopterLoop, FewerThanTwoPointsNeitherMoveNorPlace) {
  for (size_t n : {0u, 1u}) {
    SCOPED_TRACE(n);
    World world;
    std::vector<Vector3> loop;
    if (n == 1) loop.push_back({10, 20, 10});
    Helicopter& heli = BuildHelicopter(world.ActiveScene(), loop, 3);
    world.RunFrames(300, kFrame);
    // With a single point at (10, 20, 10) the helicopter still stays at the origin: too short a
    // loop is not used even for placing it.
    EXPECT_LT(heli.GetNode().Position().Magnitude(), 1e-4f);
    EXPECT_EQ(heli.nextPointIndex, 0);
  }
}

}  // namespace
