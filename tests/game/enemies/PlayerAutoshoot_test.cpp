// Automatic fire at a living soldier under the crosshair, and only then.
#include "EnemyTestScene.h"
#include "engine/prefs/Preferences.h"
#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/PlayerAutoshoot.h"
#include "support/EventJournal.h"

using namespace EnemyTest;
using Vessik::Core::Events;

namespace {
// Checks when automatic fire asks for a shot, by forcing what lies under the crosshair and
// counting FireRequested events. One table-driven test pins a soldier, a zombie, a wall or nothing
// and expects a request per frame or none. A second test covers where isEnabled comes from, the
// saved setting or the component's own value.
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

// Runs after the player's own crosshair step (created after it) and puts `object`
// under the crosshair, as if the camera looked at it.
class PinCrosshair : public Behaviour {
 public:
  Ref<PlayerBehaviour> player;
  Ref<Node> object;
  void OnFrame() override {
    if (player) player->FireHitObject = object;
  }
};

struct AutoshootCase {
  const char* name;
  const char* target;  // "soldierHead", "deadSoldier", "zombie", "wall", "none"
  bool enabled;
  bool fires;
};

class AutoshootTest : public EnemyScene, public ::testing::WithParamInterface<AutoshootCase> {};

TEST_P(AutoshootTest, FiresOnlyAtALivingSoldier) {
  const AutoshootCase& c = GetParam();
  // The wall at z = -25 separates the player from the enemies at z = 0, and yaw 180 turns the
  // player away, so the pin decides the target.
  PlayerBehaviour& player = AddPlayer({0, 0, -30}, 180);
  WallAcross(-25);
  SoldierRig soldier = AddSoldier({0, 0, 0});
  ZombieRig zombie = AddZombie({5, 0, 0});
  Node& wall = Wall({-5, 1, 0}, {1, 2, 1});
  // Added before PlayerAutoshoot so the pinned object is in place when that runs; the other order
  // would cost the first of the three frames its request.
  PinCrosshair& pin = playerRig.node->AddComponent<PinCrosshair>([&](PinCrosshair& p) { p.player = &player; });
  PlayerAutoshoot& autoshoot = playerRig.node->AddComponent<PlayerAutoshoot>([&](PlayerAutoshoot& a) {
    // Otherwise the stored preference would replace c.enabled.
    a.useSavedData = false;
    a.isEnabled = c.enabled;
  });
  Start();
  EXPECT_EQ(autoshoot.player.Get(), &player);
  const std::string t = c.target;
  // Same head node as in the living case, so only the soldier's death can change the result.
  if (t == "deadSoldier") soldier.soldier->OnGrenadeHit(nullptr);
  Node* hit = t == "soldierHead" || t == "deadSoldier" ? soldier.head
              : t == "zombie"                          ? zombie.head
              : t == "wall"                            ? &wall
                                                       : nullptr;
  TestSupport::EventJournal journal({&Events::FireRequested});
  pin.object = hit;
  Frames(3);
  EXPECT_EQ(journal.CountOf("FireRequested"), c.fires ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AutoshootTest,
                         ::testing::Values(AutoshootCase{"LivingSoldier", "soldierHead", true, true},
                                           AutoshootCase{"Disabled", "soldierHead", false, false},
                                           AutoshootCase{"DeadSoldier", "deadSoldier", true, false},
                                           AutoshootCase{"Zombie", "zombie", true, false},
                                           AutoshootCase{"Wall", "wall", true, false},
                                           AutoshootCase{"Nothing", "none", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyScene, AutoshootTakesTheSavedSetting) {
  AddPlayer({0, 0, 0});
  for (bool saved : {true, false}) {
    SaveLoad::SetIsAutoShoot(saved);
    // Inverting the default while trying both saved values makes one pass start from the opposite
    // of the stored setting, so a match cannot be luck.
    PlayerAutoshoot& a = playerRig.node->AddComponent<PlayerAutoshoot>([](PlayerAutoshoot& p) { p.isEnabled = !p.isEnabled; });
    EXPECT_EQ(a.isEnabled, saved);
    a.Remove();
  }
}

}  // namespace
