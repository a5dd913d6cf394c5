// The arena as the program builds it, with its loot and its zone: what lies where
// at the start, and a few pick-ups through the keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/AutoLoader.h"
#include "game/input/InputController.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/SpawnPoint.h"
#include "game/match/WeaponManager.h"
#include "game/match/ZoneManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/BuildList.h"
#include "support/TempDir.h"

namespace MatchTests {
namespace {

using namespace Brakka;
using Engine::Key;

// The arena reads the saved settings (automatic fire); the store is made once per
// process: point it at a scratch file first.
class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("match");
    file_ = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file_.c_str(), 1);
  }

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
  std::string file_;
};
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

struct ArenaLoot : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  PlayerBehaviour* player = nullptr;
  Engine::Scene* scene = nullptr;

  void SetUp() override {
    InputController::Reset();
    input.SetSource(&script);
    Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
    world.Scenes().SetBuildList(Scenes::BuildList());
    world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
    world.RunFrames(30);
    player = PlayerBehaviour::instance;
    scene = &world.ActiveScene();
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override { input.SetSource(nullptr); }
  GunManager& Slot(const char* name) const { return *scene->FindIncludingInactive(name)->GetComponent<GunManager>(); }
  void Tap(Key key) {
    const uint64_t f = world.Time().frameCount + 1;
    script.At(f).Press(key);
    script.At(f + 1).Release(key);
    world.RunFrames(3);
  }
};

TEST_F(ArenaLoot, TheYardStartsWithTheRifleInSlot1WeaponsLyingAroundAndTheZoneOn) {
  EXPECT_EQ(Slot("Gun1").CurrentID, 0);
  EXPECT_EQ(Slot("Gun2").CurrentID, -1);
  for (const char* name : {"top-bg", "LootUI", "IHandlerGame", "lvthreebagobj"})
    EXPECT_NE(scene->FindIncludingInactive(name), nullptr) << name;
  const auto points = scene->FindComponents<SpawnPoint>();
  ASSERT_FALSE(points.empty());
  for (const SpawnPoint* p : points) {
    ASSERT_NE(p->spawned.Get(), nullptr);
    EXPECT_NE(p->spawned->FindChild("Ammo(Clone)"), nullptr);
  }
  const auto zones = scene->FindComponents<ZoneManager>();
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_LT(zones[0]->GetNode().LocalScale().x, 90);  // already closing in
  EXPECT_FALSE(zones[0]->ZoneType);
}

TEST_F(ArenaLoot, WalkingOntoLootAndTheKeysTakeIt) {
  WeaponManager& manager = *WeaponManager::instance;
  // The medical kit near the start, then H uses it.
  player->GetNode().SetPosition({2, 0, -11});
  world.RunFrames(20);
  EXPECT_EQ(manager.MKCount, 1);
  Tap(Key::H);
  EXPECT_TRUE(manager.Timer);
  Tap(Key::H);
  EXPECT_FALSE(manager.Timer);

  // The ground rifle is the weapon of slot 1: offered, and E takes it (a reload).
  player->GetNode().SetPosition({3, 0, -6});
  world.RunFrames(20);
  Demo& list = *scene->FindIncludingInactive("LootUI")->GetComponent<Demo>();
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(list.allGames[0].ID, 0);
  Tap(Key::E);
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_EQ(scene->Find("Loot Rifle(Clone)"), nullptr);
}

}  // namespace
}  // namespace MatchTests
