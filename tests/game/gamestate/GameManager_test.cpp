/*
 * Checks how the game's pause, finish, replay and home requests turn into state flags, time scale,
 * announcements and scene loads. Requests are raised as global events and a GameManager in the
 * loaded scene answers them, while a journal records only the answering events. Flags are static
 * and the time scale belongs to the world, so tests reset or reload before judging a new case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/framework/Events.h"
#include "game/gamestate/DesiredFrameRate.h"
#include "game/gamestate/GameManager.h"
#include "support/EventJournal.h"

using namespace Brakka;
using Vessik::Core::Events;

namespace {

struct GameState : testing::Test {
  Engine::World world;
  TestSupport::EventJournal journal{{&Events::GamePaused, &Events::GameResumed, &Events::GameFinished,
                                     &Events::GameReplay, &Events::GameLoadHomeScene, &Events::SceneUnload}};
  void SetUp() override {
    auto location = [](Engine::Scene& s) { s.CreateNode("GameManager").AddComponent<GameManager>(); };
    // Scene numbers follow this order: Menu is 0, which the home request must reach, and Arena is
    // 1, where every test of the fixture starts.
    world.Scenes().SetBuildList({{"Menu", [](Engine::Scene& s) { s.CreateNode("MenuRoot"); }},
                                 {"Arena", location},
                                 {"Island", location}});
    world.Scenes().LoadScene(1);
  }
  float TimeScale() { return world.Time().timeScale; }
};

TEST_F(GameState, RequestsAreJudgedByTheCurrentState) {
  struct Case {
    const char* name;
    std::vector<std::string> requests;
    bool paused, finished;
    float timeScale;
    std::vector<std::string> events;
  } cases[] = {
      {"pause", {"pause"}, true, false, 0, {"GamePaused"}},
      {"pause twice", {"pause", "pause"}, true, false, 0, {"GamePaused"}},
      {"resume without pause", {"resume"}, false, false, 1, {}},
      {"pause then resume", {"pause", "resume"}, false, false, 1, {"GamePaused", "GameResumed"}},
      {"death", {"die"}, false, true, 1, {"GameFinished"}},
      {"second death", {"die", "die"}, false, true, 1, {"GameFinished"}},
      {"death while paused", {"pause", "die"}, true, true, 0, {"GamePaused", "GameFinished"}},
      {"pause when finished", {"die", "pause"}, false, true, 1, {"GameFinished"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Scenes().LoadScene(1);
    // Set by hand so that a row ending in pause can't pass its zero on to the next one.
    world.Time().timeScale = 1;
    // Cleared after the reload, so only events caused by the row's own requests are compared.
    journal.names.clear();
    for (const auto& r : c.requests) {
      if (r == "pause") Events::GamePauseRequested.Call();
      if (r == "resume") Events::GameResumeRequested.Call();
      if (r == "die") Events::PlayerDied.Call();
    }
    EXPECT_EQ(GameManager::IsGamePaused, c.paused);
    EXPECT_EQ(GameManager::IsGameFinished, c.finished);
    EXPECT_EQ(TimeScale(), c.timeScale);
    EXPECT_EQ(journal.names, c.events);
  }
}

TEST_F(GameState, ReplayAfterDeathWhilePausedReloadsTheSceneWithFreshFlags) {
  Events::GamePauseRequested.Call();
  Events::PlayerDied.Call();
  // Kept for comparing addresses only; it must not be dereferenced once the scene has been
  // reloaded.
  Engine::Node* oldManager = world.Find("GameManager");
  journal.names.clear();
  Events::GameReplayRequested.Call();
  // Time has to run again at once, because the wait before the load is counted in game time and
  // would never end at scale 0.
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"GameReplay", "SceneUnload"}));

  // 0.1 s of game time, then the background load climbs to 0.9 and is let through.
  int frames = 0;
  // The cap of 60 frames turns a load that never finishes into a failed check, not a hang.
  while (world.Find("GameManager") == oldManager && frames < 60) {
    world.Step(1.0f / 60);
    ++frames;
  }
  // 0.1 s at 60 frames a second is 6 frames, so the swap must come later than that.
  EXPECT_GT(frames, 6);  // at least the 0.1 s wait
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
  EXPECT_FALSE(GameManager::IsGamePaused);
  EXPECT_FALSE(GameManager::IsGameFinished);
}

TEST_F(GameState, HomeLoadsTheMenuScene) {
  Events::GameLoadHomeSceneRequested.Call();
  EXPECT_EQ(journal.names, (std::vector<std::string>{"GameLoadHomeScene", "SceneUnload"}));
  world.RunFrames(30, 1.0f / 60);
  EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 0);
  EXPECT_NE(world.Find("MenuRoot"), nullptr);
  // The old controller is gone and no longer listens.
  journal.names.clear();
  Events::GamePauseRequested.Call();
  // The menu scene has no manager, so a GamePaused here could only come from the old one still
  // being subscribed.
  EXPECT_TRUE(journal.names.empty());
}

TEST(DesiredFrameRateTest, DefaultsToSixty) {
  Engine::World world;
  // Zeroed first, so the 60 read back must have been set by adding the component; no frame is run.
  world.Time().targetFrameRate = 0;
  world.ActiveScene().CreateNode("fps").AddComponent<DesiredFrameRate>();
  EXPECT_EQ(world.Time().targetFrameRate, 60);
}

}  // namespace
