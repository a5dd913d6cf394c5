// The headless autopilot playing the arena as the program runs it: through the
// input system only, it fights the arena's soldiers and zombies; with the match
// skills a whole match switches on it also drives, loots and keeps to the zone.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/AutoLoader.h"
#include "game/input/InputController.h"
#include "game/match/item_PickWeapon.h"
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

namespace {

// The match skills in the arena, which has them all: loot lying about, two cars
// and the danger zone closing in.
struct SkilledMatch {
  int getIns = 0, getOuts = 0, lootLeft = 0, lootAtStart = 0;
  float zoneDamage = 0;
  bool playerAlive = false;
};

SkilledMatch PlaySkilled(uint32_t seed, int frames) {
  Engine::Random::Seed(seed);
  InputController::Reset();
  Engine::World world;
  Engine::LogCapture quiet;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Scenes::AutopilotOptions skills;
  skills.takeLoot = skills.drive = skills.keepInZone = true;
  Scenes::Autopilot autopilot(world, seed, skills);
  input.SetSource(&autopilot);
  world.Scenes().SetBuildList(Scenes::BuildList());
  world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
  TestSupport::EventJournal journal({&Events::PlayerGetInVehicle, &Events::PlayerGetOutVehicle});
  SkilledMatch m;
  auto loot = [&] {
    int n = 0;
    for (item_PickWeapon* i : world.ActiveScene().FindComponents<item_PickWeapon>()) n += i->GetNode().ActiveInHierarchy();
    return n;
  };
  world.Step(1.0f / 60);
  m.lootAtStart = loot();
  for (int frame = 2; frame <= frames; ++frame) world.Step(1.0f / 60);
  input.SetSource(nullptr);
  m.getIns = journal.CountOf("PlayerGetInVehicle");
  m.getOuts = journal.CountOf("PlayerGetOutVehicle");
  m.lootLeft = loot();
  if (PlayerBehaviour* p = PlayerBehaviour::instance) {
    m.playerAlive = p->IsAlive;
    m.zoneDamage = p->HpLostTo[static_cast<size_t>(DamageKind::Zone)];
  }
  return m;
}

// A minute and a half of seed 4: it drives (in and out again), walks over the
// loot and takes it, and keeps inside the zone as it closes from 90 m across to
// under 40 m (12 health a second outside: a few seconds at most).
TEST(Autopilot, WithItsMatchSkillsItDrivesLootsAndKeepsToTheZone) {
  const SkilledMatch m = PlaySkilled(4, 5400);
  EXPECT_GE(m.getIns, 1);
  EXPECT_EQ(m.getOuts, m.getIns) << "and gets out again";
  EXPECT_LE(m.lootLeft, m.lootAtStart - 4) << "of " << m.lootAtStart << " items";
  EXPECT_LT(m.zoneDamage, 50);
  EXPECT_TRUE(m.playerAlive);
}

}  // namespace
