// The loot of a match: items picked up into the two HUD slots and the counters,
// the ammunition packs, the loot list with the mouse, the medical kit's timed use,
// the backpack and the health pack, and the random spawn points.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "game/match/AmmoPickup.h"
#include "game/match/MatchFixture.h"
#include "game/match/SpawnPoint.h"
#include "support/EventJournal.h"

namespace MatchTests {
namespace {

using Vessik::Core::Events;
constexpr Vector3 kLoot{5, 0, 0};
constexpr int E = LootIds::EmptySlot;

/// Counts the swap requests raised while it lives.
struct SwapRequests {
  // The count starts at zero for each object, so a test declares one before the clicks it wants to
  // judge and reads it afterwards.
  int count = 0;
  // The listener is bound to this object's address, so the destructor has to take off the same
  // one. Left subscribed, a later swap request would call into an object that no longer exists.
  SwapRequests() { Events::SwapWeaponRequested += Vessik::Core::Event<int>::Listener::Of<&SwapRequests::On>(this); }
  ~SwapRequests() { Events::SwapWeaponRequested -= Vessik::Core::Event<int>::Listener::Of<&SwapRequests::On>(this); }
  void On(int) { ++count; }
};

// One row of the pick-up table: the slots before, the item touched, and what has to hold
// afterwards. The grenade and kit numbers are totals in a fresh match, not increments.
struct PickCase {
  const char* name;
  int first, second;  // slots before
  int item;
  int expectFirst, expectSecond;
  bool taken;
  int grenades, kits;
  int inHand;        // weapon drawn a second later (-1 unarmed)
  int carriedShown;  // weapon whose model is on the back, -1 none
};

// WithParamInterface adds only the parameter, because MatchFixture already is the test class;
// TEST_P needs both.
class PickUps : public MatchFixture, public testing::WithParamInterface<PickCase> {};

// Runs in two stages: slots, counters and the fate of the item are read 0.3 s after the touch, the
// weapon in hand and the models on the back a second later, because drawing a weapon takes time.
TEST_P(PickUps, TouchingAnItemFillsTheSlotsAndCounters) {
  const PickCase& c = GetParam();
  Carry(c.first, c.second);
  // Grenade and kit have templates of their own; other ids go through WeaponItem. The Ref lets the
  // test ask later whether the node still exists.
  Engine::Ref<Node> item(c.item == LootIds::GrenadeID      ? &PlaceLoot(scene, *loot.grenadeTemplate, kLoot)
                         : c.item == LootIds::MedicalKitID ? &PlaceLoot(scene, *loot.kitTemplate, kLoot)
                                                           : &WeaponItem(c.item, kLoot));
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);  // the touch, then 0.1 s
  EXPECT_EQ(slot1->CurrentID, c.expectFirst);
  EXPECT_EQ(slot2->CurrentID, c.expectSecond);
  EXPECT_EQ(!Exists(item), c.taken);
  EXPECT_EQ(manager->GrenadeCount, c.grenades);
  EXPECT_EQ(manager->MKCount, c.kits);
  // Whatever was not taken stays offered in the list.
  if (!c.taken) {
    ASSERT_EQ(list->Entries().size(), 1u);
    EXPECT_EQ(list->allGames[0].ID, c.item);
  }
  Seconds(1);  // the weapon-change clip
  EXPECT_EQ(player->CurrentWeaponIndex, c.inHand);
  // The whole range of ids is compared, so a wrong extra model fails too. With carriedShown 5 just
  // model 5 may be active; with -1 no id matches and each model must be hidden.
  for (int id = 0; id < LootIds::WeaponCount; ++id)
    EXPECT_EQ(loot.carriedModels[static_cast<size_t>(id)]->ActiveSelf(), id == c.carriedShown) << "model " << id;
}

// The name of a row becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores. Where slot 2 holds 5 from the start, no model is expected on the back,
// since Carry fills the slots without showing one.
INSTANTIATE_TEST_SUITE_P(
    Slots, PickUps,
    testing::Values(PickCase{"EmptySlotsTakeAWeaponIntoSlot1AndDrawIt", E, E, 4, 4, E, true, 0, 0, 4, -1},
                    PickCase{"AnotherWeaponGoesOnTheBackInSlot2", 4, E, 5, 4, 5, true, 0, 0, 4, 5},
                    PickCase{"BothSlotsFullLeaveItOffered", 4, 5, 6, 4, 5, false, 0, 0, 4, -1},
                    PickCase{"TheWeaponOfSlot1AgainIsOnlyOffered", 4, E, 4, 4, E, false, 0, 0, 4, -1},
                    PickCase{"AGrenadeIsCountedWhateverTheSlotsHold", 4, 5, LootIds::GrenadeID, 4, 5, true, 1, 0, 4,
                             -1},
                    PickCase{"AMedicalKitIsCounted", E, E, LootIds::MedicalKitID, E, E, true, 0, 1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchFixture, TwoWeaponsTouchedTogetherEndInDifferentSlots) {
  // Both lie under the player: the first reserves slot 1, so the second goes to slot 2.
  Engine::Ref<Node> a(&WeaponItem(7, kLoot)), b(&WeaponItem(8, kLoot + Vector3{0.3f, 0, 0}));
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  // Which of the two is touched first is left open: 7 and 8 or 8 and 7 both add up to 15. The next
  // check rules out the same weapon in both slots.
  EXPECT_EQ(slot1->HeldOrComing() + slot2->HeldOrComing(), 7 + 8);
  EXPECT_NE(slot1->CurrentID, slot2->CurrentID);
  // A reservation covers only the time between touch and pick-up. One left behind would keep its
  // slot looking occupied.
  EXPECT_EQ(slot1->ReservedID, E);
  EXPECT_EQ(slot2->ReservedID, E);
}

// The colour depends on whether a slot is free, not on the item. Weapon 4 is already in slot 1, so
// it stays offered while slot 2 is empty and shows the first colour; weapon 6 meets two full slots
// and shows the second.
TEST_F(MatchFixture, TheListColoursAFreePlaceYellowAndAReplacementWhite) {
  Carry(4);
  WeaponItem(4, kLoot);
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);
  ASSERT_EQ(list->Entries().size(), 1u);
  EXPECT_EQ(list->Entries()[0]->GetComponent<Engine::Image>()->color, Demo::FreePlaceColor);

  StandAt({-5, 0, 0});
  Seconds(0.2f);
  EXPECT_TRUE(list->Entries().empty());
  EXPECT_FALSE(loot.hud.hint->ActiveSelf());
  // Filling slot 2 by hand while the list is empty leaves no free place for the next item.
  slot2->Show(5);
  WeaponItem(6, {-5, 0, 3});
  Frames(2);
  StandAt({-5, 0, 3});
  Seconds(0.3f);
  ASSERT_EQ(list->Entries().size(), 1u);
  EXPECT_EQ(list->Entries()[0]->GetComponent<Engine::Image>()->color, Demo::ReplaceColor);
  EXPECT_TRUE(loot.hud.hint->ActiveSelf());
}

TEST(AmmoTable, EachWeaponIdHasItsAmount) {
  const int expected[LootIds::WeaponCount] = {30, 30, 30, 50, 30, 100, 30, 30, 20, 10, 5, 5, 15, 20};
  for (int id = 0; id < LootIds::WeaponCount; ++id) EXPECT_EQ(AmmoPickup::AmmoAmount(id), expected[id]) << id;
  // The ids just outside the table, -1 and 14, and the items that are not weapons must give no
  // ammunition.
  for (int id : {-1, 14, LootIds::GrenadeID, LootIds::MedicalKitID, LootIds::BackpackID})
    EXPECT_EQ(AmmoPickup::AmmoAmount(id), 0) << id;
}

// Three visits to the same item may add its 10 rounds once: the total rises by 10, not by 30.
TEST_F(MatchFixture, AnAmmunitionPackGivesItsAmmunitionOnce) {
  Carry(4, 5);  // both slots full: the item stays in the world
  const int before = Weapon(9).BulletsAmount;
  WeaponItem(9, kLoot);
  for (int visit = 0; visit < 3; ++visit) {
    Frames(2);
    StandAt(kLoot);
    Seconds(0.3f);
    // Walking ten units away ends the contact, so the next round of the loop is a new touch.
    StandAt({-5, 0, 0});
    Seconds(0.3f);
  }
  EXPECT_EQ(Weapon(9).BulletsAmount, before + 10);
}

TEST_F(MatchFixture, ABoxItemBringsItsOwnPackAndOnlyItsPlaceholderDisappears) {
  Node& box = scene.CreateNode("Crate placeholder");
  box.SetPosition(kLoot);
  // The item is spawned as a child of the box. It can stay active after the box is hidden only if
  // it no longer hangs under it.
  Node& item = scene.Spawn(*loot.weaponTemplates[9], &box);
  // Both fields are set before the first frame runs, and the two frames after that are enough for
  // the box to disappear.
  item.GetComponent<item_PickWeapon>()->isBox = true;
  item.GetComponent<item_PickWeapon>()->Ammo = loot.ammoTemplate;
  Frames(2);
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_TRUE(item.ActiveInHierarchy());
  const int before = Weapon(9).BulletsAmount;
  StandAt(kLoot);
  Seconds(0.3f);
  EXPECT_EQ(Weapon(9).BulletsAmount, before + 10);
  EXPECT_EQ(slot1->CurrentID, 9);
}

TEST_F(MatchFixture, ClickingTheOfferedWeaponReplacesSlot1AndLeavesTheOldOneBehind) {
  Carry(4, 5);
  Engine::Ref<Node> item(&WeaponItem(6, kLoot));
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);
  ASSERT_EQ(list->Entries().size(), 1u);
  // Both slots are full, so the item waits in the list and only this click takes it: 6 goes into
  // slot 1 in place of 4, and slot 2 keeps 5.
  Click(ScreenCentre(*list->Entries()[0]));
  Seconds(0.1f);
  EXPECT_FALSE(Exists(item));
  EXPECT_EQ(slot1->CurrentID, 6);
  EXPECT_EQ(slot2->CurrentID, 5);
  // The replaced weapon lies where the item lay, and is offered in its turn.
  Node* left = scene.Find("Loot Assault Rifle(Clone)");
  ASSERT_NE(left, nullptr);
  EXPECT_LT(Engine::Vector3::Distance(left->Position(), kLoot), 0.01f);
  Seconds(1);
  EXPECT_EQ(player->CurrentWeaponIndex, 6);
  // The dropped weapon 4 lies at the player's feet and finds both slots full again, now with 6 and
  // 5, so it becomes the single entry.
  ASSERT_EQ(list->Entries().size(), 1u);
  EXPECT_EQ(list->allGames[0].ID, 4);
}

TEST_F(MatchFixture, ClickingTheWeaponOfSlot1ReloadsAndConsumesTheItem) {
  Carry(4);
  // A magazine with only 3 rounds leaves the reload something to fill.
  Weapon(4).BulletsInMag = 3;
  Engine::Ref<Node> item(&WeaponItem(4, kLoot));
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);
  // The journal starts after the pick-up phase, so the one request it counts comes from the click.
  TestSupport::EventJournal journal({&Events::ReloadRequested});
  list->ItemClicked(0);
  Frames(1);
  EXPECT_EQ(journal.CountOf("ReloadRequested"), 1);
  EXPECT_FALSE(Exists(item));
  EXPECT_EQ(slot1->CurrentID, 4);
  EXPECT_TRUE(player->IsReloading);
}

TEST_F(MatchFixture, ClicksThatAreNotAWeaponReplacementAreIgnored) {
  SwapRequests swaps;
  TestSupport::EventJournal journal({&Events::ReloadRequested});
  // A weapon offered while slot 1 is empty (taken on its own a moment later).
  Engine::Ref<Node> weapon(&WeaponItem(4, kLoot));
  Frames(2);
  StandAt(kLoot);
  // Two frames are enough for the item to be listed but less than the 0.1 s after which it would
  // be taken, so the click meets an empty slot 1.
  Frames(2);
  list->ItemClicked(0);
  EXPECT_TRUE(Exists(weapon));
  for (int id : {LootIds::GrenadeID, LootIds::MedicalKitID, LootIds::BackpackID, -1}) {
    // Overwriting the id of the listed entry tries the other kinds of item without placing them.
    list->allGames[0].ID = id;
    list->ItemClicked(0);
  }
  // Neither index belongs to the list, which holds one entry.
  list->ItemClicked(-1);
  list->ItemClicked(3);
  EXPECT_EQ(swaps.count, 0);
  EXPECT_EQ(journal.CountOf("ReloadRequested"), 0);
}

TEST_F(MatchFixture, TheMedicalKitTakesFiveSecondsAndIsKeptWhenCancelled) {
  manager->onMK();
  EXPECT_FALSE(manager->Timer);  // no kit
  manager->MKCount = 1;
  player->hp = 30;
  manager->onMK();
  EXPECT_TRUE(loot.hud.kitUse->ActiveSelf());
  Seconds(3);
  manager->onMKCancel();
  // Six seconds have now passed since the use began. A timer that survived the cancel would have
  // healed the player and spent the kit.
  Seconds(3);
  EXPECT_EQ(manager->MKCount, 1);
  EXPECT_EQ(player->hp, 30);
  EXPECT_FALSE(loot.hud.kitUse->ActiveSelf());

  // A kit picked up during a use is counted; the use goes on and takes one.
  manager->onMK();
  Seconds(2);
  PlaceLoot(scene, *loot.kitTemplate, kLoot);
  Frames(2);
  // About four of the five seconds are over when the counts are read: the old kit and the new one
  // make 2, and the health is still 30. At 5.2 s the use ends, takes one kit and leaves 1.
  StandAt(kLoot);
  Seconds(2);
  EXPECT_TRUE(manager->Timer);
  EXPECT_EQ(manager->MKCount, 2);
  EXPECT_EQ(player->hp, 30);
  Seconds(1.2f);
  EXPECT_FALSE(manager->Timer);
  EXPECT_EQ(manager->MKCount, 1);
  EXPECT_EQ(player->hp, PlayerBehaviour::MaxHP);
  EXPECT_EQ(loot.hud.kitCount->text, "1");
}

TEST_F(MatchFixture, APauseHoldsTheMedicalKitAndIsNotUndoneByTheTimeScaleSetting) {
  manager->MKCount = 1;
  manager->onMK();
  Seconds(1);
  Events::GamePauseRequested.Call();
  const float left = manager->TimerCount;
  // Ten seconds is twice the length of a whole use, so an unchanged TimerCount shows that the
  // pause really stops it.
  Seconds(10);
  EXPECT_EQ(world.Time().timeScale, 0);
  EXPECT_EQ(manager->TimerCount, left);
  EXPECT_TRUE(manager->Timer);

  // Speed ends up in the world's time scale, where the pause has put 0. Written at once, it would
  // set the paused game going again.
  manager->Speed = 0.5f;  // a new setting waits for the game to go on
  Frames(2);
  EXPECT_EQ(world.Time().timeScale, 0);
  Events::GameResumeRequested.Call();
  Frames(2);
  EXPECT_EQ(world.Time().timeScale, 0.5f);
}

// A click on slot 2 turns 4 and 5 into 5 and 4, draws 5 and leaves 4 on the back.
TEST_F(MatchFixture, TheSlotButtonsExchangeTheSlotsAndDrawTheOtherWeapon) {
  Carry(4, 5);
  // Carry does not show the model of the second weapon, so the test does, to see it disappear when
  // 5 is drawn.
  loot.carriedModels[5]->SetActive(true);
  Click(ScreenCentre(slot2->GetNode()));
  EXPECT_EQ(slot1->CurrentID, 5);
  EXPECT_EQ(slot2->CurrentID, 4);
  EXPECT_EQ(loot.hud.gun1->caption->text, "Machine Gun");
  Seconds(1);
  EXPECT_EQ(player->CurrentWeaponIndex, 5);
  EXPECT_TRUE(loot.carriedModels[4]->ActiveSelf());
  EXPECT_FALSE(loot.carriedModels[5]->ActiveSelf());

  // Slot 1's button puts the weapon in hand away; its model goes on the back.
  Click(ScreenCentre(slot1->GetNode()));
  Seconds(1);
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_TRUE(loot.carriedModels[5]->ActiveSelf());

  // Nothing changes while reloading.
  player->SetCurrentWeapon(5);
  Seconds(1);
  Weapon(5).BulletsInMag = 1;
  Events::ReloadRequested.Call();
  ASSERT_TRUE(player->IsReloading);
  // The handler is called directly during the reload; an exchange would have put 4 back into slot
  // 1.
  slot2->GunTwo();
  EXPECT_EQ(slot1->CurrentID, 5);
}

// isGoted is shared by the whole process, not kept per player, so a new match has to clear it.
TEST_F(MatchFixture, TheBackpackIsTakenOnceAndBelongsToOneMatch) {
  EXPECT_FALSE(item_PickBag::isGoted);
  Engine::Ref<Node> bag(&PlaceLoot(scene, *loot.bagTemplate, kLoot));
  Frames(2);
  StandAt(kLoot);
  Seconds(0.3f);
  EXPECT_TRUE(Exists(bag));  // 0.398 s
  // The checks at 0.3 s and 0.5 s lie on either side of the delay.
  Seconds(0.2f);
  EXPECT_FALSE(Exists(bag));
  EXPECT_TRUE(item_PickBag::isGoted);
  EXPECT_EQ(slot1->CurrentBAG, 1);
  EXPECT_TRUE(loot.bagModel->Children().front()->ActiveSelf());

  StandAt({-5, 0, 0});
  Seconds(0.2f);
  Engine::Ref<Node> second(&PlaceLoot(scene, *loot.bagTemplate, {-5, 0, 4}));
  Frames(2);
  StandAt({-5, 0, 4});
  Seconds(1);
  EXPECT_TRUE(Exists(second));
  EXPECT_EQ(list->Entries()[0]->GetComponent<Engine::Image>()->color, Demo::ReplaceColor);

  // The next match starts without a bag.
  Engine::World next;
  // No frame runs in the second world, so adding the WeaponManager alone has to reset the flag.
  next.ActiveScene().CreateNode("IHandlerGame").AddComponent<WeaponManager>();
  EXPECT_FALSE(item_PickBag::isGoted);
}

TEST_F(MatchFixture, AHealthPackHealsFiveOnce) {
  player->hp = 50;
  Engine::Ref<Node> pack(&PlaceLoot(scene, *loot.healthPackTemplate, kLoot));
  Frames(2);
  StandAt(kLoot);
  // A second of contact is many frames; healing on more than one of them would push the health
  // past 55.
  Seconds(1);
  EXPECT_FALSE(Exists(pack));
  EXPECT_EQ(player->hp, 55);
}

TEST_F(MatchFixture, SpawnPointsDrawTheSameWeaponsForTheSameSeed) {
  // Seeds the generator, then creates six spawn points one after the other, from x = -20 to x = 0
  // in steps of 4, and returns the weapon ids they drew. Equal lists for equal seeds mean the
  // choice rests on the engine's generator alone.
  auto draw = [&](uint32_t seed) {
    Engine::Random::Seed(seed);
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
      Node& point = scene.CreateNode("SpawnPoint");
      point.SetPosition({-20.0f + 4 * i, 0, 20});
      auto& s = point.AddComponent<SpawnPoint>([&](SpawnPoint& p) {
        p.Ammo = loot.ammoTemplate;
        for (Node* t : loot.weaponTemplates) p.Weapon.emplace_back(t);
      });
      Frames(1);
      EXPECT_GE(s.WeaponID, 0);
      ids.push_back(s.WeaponID);
      Node* weapon = s.spawned.Get();
      EXPECT_NE(weapon, nullptr);
      EXPECT_NE(weapon->FindChild("Ammo(Clone)"), nullptr);
      EXPECT_EQ(weapon->GetComponent<item_PickWeapon>()->WeaponID, s.WeaponID);
    }
    return ids;
  };
  EXPECT_EQ(draw(7), draw(7));

  Engine::LogCapture log;
  scene.CreateNode("Empty").AddComponent<SpawnPoint>();
  Frames(1);
  EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "SpawnPoint: 'Empty' has no Weapon templates"), 1);
}

}  // namespace
}  // namespace MatchTests
