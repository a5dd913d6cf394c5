// The weapon chooser: the desktop wheel held open by the choose key, and the
// touch chooser's taps and holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/PlayerRig.h"
#include "game/ui/hud/WeaponChoose.h"
#include "game/ui/hud/WeaponChooseButton.h"
#include "HudTestScene.h"

using namespace Brakka;
using namespace Brakka::UI;
using Engine::Key;
using Vessik::Core::Event;
using Vessik::Core::Events;

namespace {

/// Writes down the slot of every swap and drop request.
struct Requests {
  // Slots in the order the requests came. A release of the key with no weapon chosen also raises a
  // swap request, with -1, so an entry in swaps need not be a real slot.
  std::vector<int> swaps, drops;
  // Both listeners hold a pointer to this object, and the events are static and outlive it, so the
  // destructor has to take the same two listeners off again.
  Requests() {
    Events::SwapWeaponRequested += Event<int>::Listener::Of<&Requests::Swap>(this);
    Events::DropWeaponRequested += Event<int>::Listener::Of<&Requests::Drop>(this);
  }
  ~Requests() {
    Events::SwapWeaponRequested -= Event<int>::Listener::Of<&Requests::Swap>(this);
    Events::DropWeaponRequested -= Event<int>::Listener::Of<&Requests::Drop>(this);
  }
  void Swap(int slot) { swaps.push_back(slot); }
  void Drop(int slot) { drops.push_back(slot); }
};

// Counts the active children of the icon's node, each ActiveSelf adding 0 or 1. It reads the
// child's own flag, so a hidden parent does not change the result.
int PartsShown(const WeaponChooseButton& b) {
  int shown = 0;
  for (const Engine::Node* c : b.imageWeapon->GetNode().Children()) shown += c->ActiveSelf();
  return shown;
}

struct Wheel : HudTest::Arena {
  WeaponChooseDesktop* wheel = nullptr;
  // The base goes first because the wheel and the player are looked up in the arena it builds. A
  // failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    HudTest::Arena::SetUp();
    wheel = Find<WeaponChooseDesktop>();
    ASSERT_NE(wheel, nullptr);
    // The arena's loot puts a weapon of every kind in the player's list; slot 4 is
    // emptied here so that the wheel has an empty slot to offer.
    player->weaponSettings.AllWeapons[4] = nullptr;
  }
  // Takes real slots only: -1 would become a huge index through size_t, so callers deal with it
  // first.
  Engine::Vector2 SlotCentre(int slot) { return HudTest::ScreenCentre(wheel->buttons[size_t(slot)]->GetNode()); }
};

// Each case is a full round of open, hover and release on the same wheel, so it must leave nothing
// behind for the next one.
TEST_F(Wheel, ReleasingTheKeyChoosesTheSlotUnderTheMouse) {
  struct Case {
    const char* name;
    std::vector<int> hovered;  // slots the mouse passes over, in order; -1 the empty centre
    int chosen;
  } cases[] = {
      {"nothing hovered", {}, -1},
      {"the pistol's slot", {1}, 1},
      {"an empty slot", {4}, -1},
      {"over the pistol, then off it", {1, -1}, -1},
      {"over the pistol, then the rifle", {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so that its lists hold this round's requests alone.
    Requests requests;
    script.At(Next()).Press(Key::P);
    world.RunFrames(2);
    ASSERT_TRUE(HudTest::Shown(wheel)) << "open while the key is held";
    for (int slot : c.hovered) {
      // -1 has no button and is mapped to the middle of the screen: {1, -1} moves onto the pistol
      // and off it again.
      const Engine::Vector2 at = slot < 0 ? input.ScreenSize() * 0.5f : SlotCentre(slot);
      script.At(Next()).MouseTo(at);
      world.RunFrames(2);
    }
    script.At(Next()).Release(Key::P);
    world.RunFrames(2);
    EXPECT_FALSE(HudTest::Shown(wheel));
    // Comparing the whole list demands exactly one request per release: {1, 0} gives {0}, and a
    // release over nothing or over the emptied slot 4 gives {-1}.
    EXPECT_EQ(requests.swaps, std::vector<int>{c.chosen});
    // Back to the centre while the wheel is closed, or the next round would open with the pointer
    // still on this round's slot.
    script.At(Next()).MouseTo(input.ScreenSize() * 0.5f);
    world.RunFrames(2);
  }
}

TEST_F(Wheel, ThePlayerDrawsTheChosenWeapon) {
  script.At(Next()).Press(Key::P);
  world.RunFrames(2);
  script.At(Next()).MouseTo(SlotCentre(1));
  world.RunFrames(2);
  script.At(Next()).Release(Key::P);
  // A whole second instead of two frames, since this test waits for the player to hold the weapon
  // and not just for the request.
  Seconds(1.0f);
  EXPECT_EQ(player->CurrentWeaponIndex, 1);
  ASSERT_NE(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->CurrentWeaponBehaviour()->GetNode().tag, "Pistol");
}

TEST_F(Wheel, EachSlotShowsItsWeaponsIconAndTotalAmmunition) {
  PlayerWeapon* pistol = player->weaponSettings.AllWeapons[1].Get();
  ASSERT_NE(pistol, nullptr);
  pistol->BulletsInMag = 12;
  pistol->BulletsAmount = 60;
  // Raised after both amounts are set, so that the slot opens with them: 12 + 60 = 72.
  Events::WeaponChooseStartRequest.Call();
  WeaponChooseButton& rifle = *wheel->buttons[0];
  WeaponChooseButton& second = *wheel->buttons[1];
  WeaponChooseButton& empty = *wheel->buttons[2];
  EXPECT_EQ(rifle.buttonID, 0);
  EXPECT_EQ(rifle.textInfo->text, "120");
  EXPECT_GT(PartsShown(rifle), 3);
  EXPECT_EQ(second.textInfo->text, "72") << "12 in the magazine and 60 spare";
  EXPECT_EQ(empty.buttonID, -1);
  EXPECT_EQ(empty.textInfo->text, "");
  EXPECT_EQ(PartsShown(empty), 0);
  Events::WeaponChooseFinishRequest.Call();

  // A weapon whose tag has no icon shows its ammunition over a transparent icon.
  pistol->GetNode().tag = "Crossbow";
  // Opened afresh so that the slot meets the changed tag. It keeps ID 1, where an empty slot has
  // -1; only the icon's parts are gone.
  Events::WeaponChooseStartRequest.Call();
  EXPECT_EQ(second.buttonID, 1);
  EXPECT_EQ(second.textInfo->text, "72");
  EXPECT_EQ(PartsShown(second), 0);
  Events::WeaponChooseFinishRequest.Call();
}

/// The player with a rifle and a pistol, and the touch display.
struct TouchChooser : HudTest::HudOnly {
  WeaponChooseMobile* chooser = nullptr;
  void SetUp() override {
    HudTest::HudOnly::SetUp();
    options.touch = true;
    // The builder runs during the load and captures this: options.touch has to be set before
    // LoadScene, and hud is filled only by it.
    world.Scenes().SetBuildList({{"Touch", [this](Engine::Scene& s) {
                                    BuildTestFloor(s);
                                    s.CreateNode("GameManager").AddComponent<GameManager>();
                                    hud = Scenes::BuildHud(s, options);
                                    BuildPlayerRig(s);
                                  }}});
    world.Scenes().LoadScene(0);
    world.RunFrames(10);
    // Gives null if the HUD holds another kind of chooser, and the ASSERT then ends the setup.
    chooser = dynamic_cast<WeaponChooseMobile*>(hud.weaponChoose);
    ASSERT_NE(chooser, nullptr);
  }
  Engine::Vector2 SlotCentre(int slot) { return HudTest::ScreenCentre(chooser->buttons[size_t(slot)]->GetNode()); }
};

TEST_F(TouchChooser, ATapSwapsAHoldOfASecondDropsAndEitherCloses) {
  Requests requests;
  Events::WeaponChooseStartRequest.Call();
  ASSERT_TRUE(HudTest::Shown(chooser));
  script.At(Next()).TouchDown(1, SlotCentre(1));
  // Ten frames after the touch, well short of a hold, and still within the 12 frames run below.
  script.At(Next() + 10).TouchUp(1, SlotCentre(1));
  world.RunFrames(12);
  EXPECT_EQ(requests.swaps, std::vector<int>{1});
  EXPECT_TRUE(requests.drops.empty());
  world.RunFrames(2);
  EXPECT_FALSE(HudTest::Shown(chooser));

  // Emptied so that the last check of swaps speaks of the hold alone.
  requests.swaps.clear();
  Events::WeaponChooseStartRequest.Call();
  script.At(Next()).TouchDown(1, SlotCentre(0));
  // 59 frames and then 3 more lie either side of the one-second limit, so the drop has to come
  // while the finger is still down.
  world.RunFrames(59);
  EXPECT_TRUE(requests.drops.empty()) << "held just short of a second";
  world.RunFrames(3);
  EXPECT_EQ(requests.drops, std::vector<int>{0});
  script.At(Next()).TouchUp(1, SlotCentre(0));
  world.RunFrames(3);
  EXPECT_EQ(requests.drops, std::vector<int>{0});
  EXPECT_TRUE(requests.swaps.empty()) << "the release after the hold does nothing";
  EXPECT_FALSE(HudTest::Shown(chooser));
}

TEST_F(TouchChooser, TheChooseButtonAgainClosesItWithoutARequest) {
  Requests requests;
  Events::WeaponChooseStartRequest.Call();
  EXPECT_TRUE(HudTest::Shown(chooser));
  // The same event opens a closed chooser and closes an open one; no second event is needed.
  Events::WeaponChooseStartRequest.Call();
  world.RunFrames(2);
  EXPECT_FALSE(HudTest::Shown(chooser));
  EXPECT_TRUE(requests.swaps.empty());
  EXPECT_TRUE(requests.drops.empty());
}

}  // namespace
