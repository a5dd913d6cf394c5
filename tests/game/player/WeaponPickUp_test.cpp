#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "game/gamestate/SaveLoad.h"
#include "game/player/SelectMenuWeaponUtil.h"
#include "game/player/WeaponPickUp.h"
#include "support/TempDir.h"
#include "tests/game/player/PlayerFixture.h"

namespace PlayerTests {
namespace {

using Brakka::PlayerRigWeapon;
using Engine::Vector3;

// The preference store is made once per process: point it at a scratch file first.
class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("player");
    file_ = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file_.c_str(), 1);
  }

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
  std::string file_;
};
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

struct PickUp : PlayerFixture {
  /// Walks forward until the player has passed `distance` metres.
  void WalkForward(float distance) {
    const float start = Position().z;
    InputController::VerticalMovement = 1;
    for (int i = 0; i < 240 && Position().z - start < distance; ++i) Frames(1);
    InputController::VerticalMovement = 0;
  }
};

TEST_F(PickUp, AGroundWeaponIsTakenIntoTheFirstEmptySlotDrawnAndShownAtHandSize) {
  TestSupport::EventJournal journal{{&Events::PlayerShowWeapon}};
  Build();
  PlayerWeapon& smg = Brakka::BuildGroundWeapon(scene, rig, {"Smg"}, Position() + Vector3(0, 0.5f, 4));
  Engine::Node& node = smg.GetNode();
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  WalkForward(4);
  EXPECT_EQ(player->weaponSettings.AllWeapons[2].Get(), &smg);
  EXPECT_EQ(node.Parent(), rig.rightHand);
  EXPECT_EQ(node.LocalScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(node.GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_EQ(player->CurrentWeaponIndex, 2);
  Frames(60);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &smg);
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(node.ActiveSelf());
  // Dropped again, it lies on the ground at double size.
  Events::DropWeaponRequested.Call(2);
  EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(node.Parent(), nullptr);
}

TEST_F(PickUp, WithEverySlotFullAGroundWeaponStaysOnTheGround) {
  Build([](auto& o) { o.weapons.assign(PlayerBehaviour::MaxWeaponCount, PlayerRigWeapon{"Rifle"}); });
  ASSERT_FALSE(player->CanPickUpWeapon());
  PlayerWeapon& smg = Brakka::BuildGroundWeapon(scene, rig, {"Smg"}, Position() + Vector3(0, 0.5f, 4));
  WalkForward(6);
  EXPECT_EQ(smg.GetNode().Parent(), nullptr);
  EXPECT_TRUE(smg.GetNode().GetComponent<Engine::Collider>()->IsEnabled());
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
}

// The menu's weapon choice: the slot whose weapon bears the saved tag is drawn.
TEST_F(PickUp, TheMenuWeaponChoiceDrawsTheSlotBearingTheSavedTag) {
  struct Case {
    const char* tag;
    int startWeapon;
    int found;
    int selected;  // CurrentWeaponIndex after the change clip
  } cases[] = {
      {"Pistol", 0, 1, 1},   // another slot: drawn
      {"Pistol", -1, 1, 1},  // from unarmed
      {"Rifle", 0, 0, 0},    // already in hand: left as it is (not put away)
      {"", 0, -1, 0},        // no choice stored
      {"Bazooka", 0, -1, 0}, // no slot bears it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Brakka::SaveLoad::SetWeaponTag(c.tag);
    PlayerScene s;
    s.Build([&](auto& o) { o.startWeapon = c.startWeapon; });
    Brakka::SelectMenuWeaponUtil util(*s.player);
    EXPECT_EQ(util.FindMenuWeaponSlot(), c.found);
    util.SelectMenuWeapon();
    s.Frames(60);
    EXPECT_EQ(s.player->CurrentWeaponIndex, c.selected);
    EXPECT_FALSE(s.player->IsUnarmedMode);
  }
  Engine::Preferences::Global().DeleteAll();
}

TEST_F(PickUp, TheMenuWeaponChoiceMadeBeforeTheFirstFrameReplacesTheStartWeapon) {
  Brakka::SaveLoad::SetWeaponTag("Pistol");
  Brakka::BuildTestFloor(scene);
  rig = Brakka::BuildPlayerRig(scene);
  Brakka::SelectMenuWeaponUtil(*rig.player).SelectMenuWeapon();
  Frames(60);
  EXPECT_EQ(rig.player->CurrentWeaponBehaviour(), rig.weapons[1]);
  EXPECT_FALSE(rig.weapons[0]->GetNode().ActiveSelf());
  Engine::Preferences::Global().DeleteAll();
}

}  // namespace
}  // namespace PlayerTests
