/*
 * Posts scene loads and application notices into a bare world and checks which global events come
 * out. The fixture installs a two-node scene and runs the loader's Initialise before each test,
 * while a journal lists the names of raised events in order. Nothing here calls the events
 * directly, so the path from engine to event bus is what gets tested.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/Events.h"
#include "support/EventJournal.h"

using namespace Vessik::Core;

namespace {

struct Application : testing::Test {
  Engine::World world;
  TestSupport::EventJournal journal{{&Events::SceneLoaded, &Events::ApplicationPaused, &Events::ApplicationResumed}};
  int nodesAtLoad = -1;
  void SetUp() override {
    world.Scenes().SetBuildList({{"Menu", [this](Engine::Scene& s) {
                                    s.CreateNode("a");
                                    s.CreateNode("b");
                                  }}});
    ApplicationManagerLoader::Initialise();
  }
};

TEST_F(Application, EveryLoadRaisesSceneLoadedOnceAfterTheObjectsExist) {
  struct Probe {
    Engine::World* world;
    // Starts at -1 so that a listener never called differs from one that saw an empty scene.
    int seen = -1;
    void OnLoaded() { seen = world->ActiveScene().NodeCount(); }
  } probe{&world};
  Events::SceneLoaded += Event<>::Listener::Of<&Probe::OnLoaded>(&probe);
  world.Scenes().LoadScene(0);
  world.Scenes().LoadScene(0);  // replay of the same scene
  // The probe lives on this stack frame and the event is static, so it must leave before the test
  // returns.
  Events::SceneLoaded -= Event<>::Listener::Of<&Probe::OnLoaded>(&probe);
  EXPECT_EQ(journal.CountOf("SceneLoaded"), 2);
  EXPECT_EQ(probe.seen, 2);
  EXPECT_NE(world.Find("ApplicationManager"), nullptr);  // survives the loads
}

TEST_F(Application, FocusAndPauseNoticesBothRaiseWithoutTouchingTime) {
  world.Notices().Post(Engine::AppNotice::FocusLost);
  world.Notices().Post(Engine::AppNotice::Paused);
  world.Notices().Post(Engine::AppNotice::Resumed);
  world.Notices().Post(Engine::AppNotice::FocusGained);
  // Each pair of notices maps to one event, so listeners must bear the same event twice in a row.
  EXPECT_EQ(journal.names, (std::vector<std::string>{"ApplicationPaused", "ApplicationPaused",
                                                     "ApplicationResumed", "ApplicationResumed"}));
  EXPECT_EQ(world.Time().timeScale, 1.0f);
}

}  // namespace
