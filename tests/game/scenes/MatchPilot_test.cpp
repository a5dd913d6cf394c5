// The headless player of a whole match: from the menu, through the keys a player
// presses, into the location the menu offers, out of the plane, down under the
// canopy, into the fight, to the end of the match and back to the menu.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/framework/ApplicationManager.h"
#include "game/input/InputController.h"
#include "game/match/enemySpawner.h"
#include "game/scenes/BuildList.h"
#include "game/scenes/MatchPilot.h"
#include "game/scenes/MatchReport.h"
#include "game/scenes/MenuScene.h"
#include "support/ScratchPreferences.h"

using namespace Brakka;
using Phase = MatchReport::Phase;

namespace {

const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("match-pilot"));

// The report's figures, copied out before its world goes.
struct Figures {
  int shots = 0, soldiersKilled = 0, zombiesKilled = 0;
  bool playerDied = false;
  long long hits = 0;
  std::array<float, DamageKindCount> damageTaken{};
  std::array<double, MatchReport::PhaseCount> phaseTimes{};
  int locationScene = -1;
  std::string locationName;
  MatchReport::Result result = MatchReport::Result::Running;
  MatchReport::Result MatchResult() const { return result; }
};

struct WholeMatch {
  Figures report;
  uint64_t hash = 0;
  std::string lines;
  int frames = 0;
  int chosen = -1;
  Scenes::MatchPilot::Stage stage = Scenes::MatchPilot::Stage::Menu;
};

// Plays from the menu as the headless program does, until the pilot is done or
// `frames` ran. `tune` runs after every frame (a test's change to the location).
template <class Tune>
WholeMatch Play(uint32_t seed, int frames, std::vector<Engine::SceneEntry> scenes, Tune tune) {
  Engine::Random::Seed(seed);
  InputController::Reset();
  Engine::World world;
  Engine::LogCapture quiet;
  world.Notices().OverrideReachability(true);
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Scenes::MatchPilot pilot(world, seed);
  input.SetSource(&pilot);
  // The application object (it announces scene loads) is made once per process
  // by the start-up loader; each test's world needs its own.
  Vessik::Core::ApplicationManagerLoader::Initialise();
  MatchReport& report = world.PersistentScene().CreateNode("MatchReport").AddComponent<MatchReport>(
      [](MatchReport& r) { r.followPlayer = true; });
  world.Scenes().SetBuildList(std::move(scenes));
  world.Scenes().LoadScene(0);
  WholeMatch m;
  while (m.frames < frames && !pilot.Done()) {
    world.Step(1.0f / 60);
    ++m.frames;
    tune(world);
  }
  input.SetSource(nullptr);
  m.report.shots = report.shots;
  m.report.soldiersKilled = report.soldiersKilled;
  m.report.zombiesKilled = report.zombiesKilled;
  m.report.playerDied = report.playerDied;
  m.report.hits = report.hits;
  m.report.damageTaken = report.damageTaken;
  m.report.phaseTimes = report.phaseTimes;
  m.report.locationScene = report.locationScene;
  m.report.locationName = report.locationName;
  m.report.result = report.MatchResult();
  m.hash = MatchReport::StateHashOf(world.ActiveScene(), &report);
  m.lines = report.MatchLines();
  m.chosen = pilot.ChosenLocation();
  m.stage = pilot.CurrentStage();
  return m;
}

WholeMatch Play(uint32_t seed, int frames = 36000) {
  return Play(seed, frames, Scenes::BuildList(), [](Engine::World&) {});
}

double At(const WholeMatch& m, Phase p) { return m.report.phaseTimes[static_cast<size_t>(p)]; }

void ExpectPhasesInOrder(const WholeMatch& m) {
  double last = -1;
  for (Phase p : {Phase::Menu, Phase::Plane, Phase::Jump, Phase::Canopy, Phase::Landed, Phase::End, Phase::Back}) {
    SCOPED_TRACE(MatchReport::PhaseName(p));
    EXPECT_GE(At(m, p), last) << m.lines;
    last = At(m, p);
  }
  EXPECT_GE(At(m, Phase::FirstKill), At(m, Phase::Landed)) << "kills come after the landing\n" << m.lines;
}

// Seed 1 draws the town, waits for the automatic jump and dies under the soldiers'
// fire after a kill; the menu comes back after the finish screen and the ad.
TEST(MatchPilot, PlaysFromTheMenuToTheDeathAndBack) {
  const WholeMatch m = Play(1);
  EXPECT_EQ(m.stage, Scenes::MatchPilot::Stage::BackInMenu) << m.lines;
  EXPECT_EQ(m.report.locationScene, Scenes::TownSceneIndex) << m.lines;
  EXPECT_EQ(m.report.locationName, "TOWN");
  ExpectPhasesInOrder(m);
  // Under the canopy 2.5 s after the jump, down some seconds later.
  EXPECT_NEAR(At(m, Phase::Canopy) - At(m, Phase::Jump), 2.5, 0.05);
  EXPECT_GT(At(m, Phase::Landed) - At(m, Phase::Canopy), 2.0);
  EXPECT_LT(At(m, Phase::Landed), 30.0);
  EXPECT_TRUE(m.report.playerDied);
  EXPECT_EQ(m.report.MatchResult(), MatchReport::Result::Died);
  EXPECT_GE(m.report.soldiersKilled + m.report.zombiesKilled, 1);
  EXPECT_LE(m.report.hits, m.report.shots);
  float taken = 0;
  for (float d : m.report.damageTaken) taken += d;
  EXPECT_GE(taken, 100) << "the damage by kind adds up to the player's health\n" << m.lines;
  EXPECT_NE(m.lines.find("result: died\n"), std::string::npos) << m.lines;
  EXPECT_LT(m.frames, 6000) << "a whole match is over in well under ten minutes";
}

// Seed 107 draws the hills and kills enough of the soldiers, parachutists and the
// wave to win once the enemy counter is armed.
TEST(MatchPilot, PlaysFromTheMenuToTheWinAndBack) {
  const WholeMatch m = Play(107);
  EXPECT_EQ(m.stage, Scenes::MatchPilot::Stage::BackInMenu) << m.lines;
  EXPECT_EQ(m.report.locationName, "HILLS");
  ExpectPhasesInOrder(m);
  EXPECT_FALSE(m.report.playerDied) << m.lines;
  EXPECT_EQ(m.report.MatchResult(), MatchReport::Result::Won);
  EXPECT_GE(m.report.soldiersKilled, 5) << m.lines;
  EXPECT_GE(At(m, Phase::End), 50.0) << "the counter arms 50 s into the match";
  EXPECT_NE(m.lines.find("result: won\n"), std::string::npos) << m.lines;
}

TEST(MatchPilot, TheSameSeedPlaysTheSameWholeMatch) {
  const WholeMatch first = Play(4), second = Play(4), other = Play(10);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_NE(first.hash, other.hash) << "another seed, another match";
  EXPECT_GE(first.report.soldiersKilled, 1) << "the hash covers deaths, not a scene standing still";
}

// The location comes from the menu's own list: whichever entry the seed draws,
// the scene that loads is that entry's, in a build list of stand-in locations.
TEST(MatchPilot, ChoosesAmongTheMenusLocations) {
  std::vector<Engine::SceneEntry> scenes = Scenes::BuildList();
  for (size_t i = 1; i < scenes.size(); ++i) scenes[i] = {"Stand-in " + std::to_string(i), [](Engine::Scene&) {}};
  const auto offered = Scenes::MenuLocations();
  ASSERT_GE(offered.size(), 2u);
  std::set<int> loaded;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int index = 0;
    const WholeMatch m = Play(seed, 600, scenes, [&](Engine::World& w) {
      if (w.Scenes().ActiveSceneIndex() != 0) index = w.Scenes().ActiveSceneIndex();
    });
    ASSERT_GE(m.chosen, 0);
    ASSERT_LT(m.chosen, static_cast<int>(offered.size()));
    EXPECT_EQ(index, offered[static_cast<size_t>(m.chosen)].sceneIndex);
    EXPECT_EQ(m.report.locationScene, index);
    EXPECT_GE(At(m, Phase::Landed), 0) << "a location without a plane starts on the ground";
    loaded.insert(index);
  }
  EXPECT_EQ(loaded.size(), offered.size()) << "over six seeds every location is drawn";
}

}  // namespace
