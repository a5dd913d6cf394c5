// The headless autopilot playing the arena as the program runs it: through the
// input system only, it fights the arena's soldiers and zombies.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/AutoLoader.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/BuildList.h"
#include "game/scenes/MatchReport.h"
#include "support/EventJournal.h"

using namespace Brakka;
using Vessik::Core::Events;

namespace {

struct AutopilotMatch {
  int soldiersKilled = 0, zombiesKilled = 0, shots = 0, reloads = 0, pickUps = 0;
  bool playerAlive = false;
  int framesToFirstKill = -1;
};

// A minute of the arena with the autopilot at the controls.
AutopilotMatch Play(uint32_t seed) {
  Engine::Random::Seed(seed);
  InputController::Reset();
  Engine::World world;
  Engine::LogCapture quiet;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Scenes::Autopilot autopilot(world, seed);
  input.SetSource(&autopilot);
  Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
  world.Scenes().SetBuildList(Scenes::BuildList());
  world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
  TestSupport::EventJournal journal({&Events::PlayerReloaded, &Events::PlayerFire});
  int pickUps = 0;
  struct Counter {
    int* count;
    void Count(PlayerWeapon*) { ++*count; }
  } counter{&pickUps};
  Events::PlayerPickedUpWeapon += Vessik::Core::Event<PlayerWeapon*>::Listener::Of<&Counter::Count>(&counter);

  AutopilotMatch m;
  MatchReport* report = nullptr;
  for (int frame = 1; frame <= 3600; ++frame) {
    world.Step(1.0f / 60);
    if (!report)
      if (auto found = world.ActiveScene().FindComponents<MatchReport>(); !found.empty()) report = found[0];
    if (report && m.framesToFirstKill < 0 && report->soldiersKilled + report->zombiesKilled > 0)
      m.framesToFirstKill = frame;
  }
  Events::PlayerPickedUpWeapon -= Vessik::Core::Event<PlayerWeapon*>::Listener::Of<&Counter::Count>(&counter);
  input.SetSource(nullptr);
  if (report) {
    m.soldiersKilled = report->soldiersKilled;
    m.zombiesKilled = report->zombiesKilled;
  }
  m.shots = journal.CountOf("PlayerFire");
  m.reloads = journal.CountOf("PlayerReloaded");
  m.pickUps = pickUps;
  m.playerAlive = PlayerBehaviour::instance && PlayerBehaviour::instance->IsAlive;
  return m;
}

TEST(Autopilot, FightsTheArenaWithTheKeyboardAndMouse) {
  // Seed 4 plays a whole fight: three soldiers at 20 to 30 m, two zombies closing in.
  const AutopilotMatch m = Play(4);
  EXPECT_GT(m.framesToFirstKill, 0) << "it kills within the minute";
  EXPECT_LT(m.framesToFirstKill, 1800);
  EXPECT_EQ(m.soldiersKilled, 3);
  EXPECT_EQ(m.zombiesKilled, 2);
  EXPECT_TRUE(m.playerAlive);
  // Five body hits per enemy at 20 hp a bullet: 25 hits at least, and it misses some.
  EXPECT_GE(m.shots, 25);
  EXPECT_LE(m.shots, 120);
  EXPECT_GE(m.reloads, 1) << "it reloads between fights";
  EXPECT_GE(m.pickUps, 1) << "it walks over to a weapon on the ground";
}

}  // namespace
