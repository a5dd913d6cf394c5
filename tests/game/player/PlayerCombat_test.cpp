/*
 * Drives the player's weapon handling by raising static request events and reading back the
 * magazine, the weapon in hand, the animator and the journal of events raised in answer. Requests
 * are judged during the call itself, but reloads and weapon changes finish at points in animation
 * clips, so tests step frames between a request and its final state. Tests that loop over cases
 * build their own PlayerScene and leave the fixture's rig unbuilt, which keeps one player at a
 * time answering the shared events. InputController is static too, so input set in a test has to
 * be cleared before the next case.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/WeaponPickUp.h"
#include "tests/game/player/PlayerFixture.h"

namespace PlayerTests {
namespace {

using Engine::Vector3;
using Strings = std::vector<std::string>;

// Weapon change events as the animation events and the game raise them.
struct ChangeTrace {
  TestSupport::EventJournal journal{{&Events::PlayerShowWeapon, &Events::PlayerHideWeapon,
                                     &Events::PlayerAimActivated, &Events::PlayerAimDeactivated,
                                     &Events::PlayerFire, &Events::ReloadRequested, &Events::PlayerReloaded}};
};

struct Combat : PlayerFixture, ChangeTrace {
  /// The rig, with the journal starting after the first weapon change.
  void Build(const std::function<void(Brakka::PlayerRigOptions&)>& edit = {}) {
    PlayerFixture::Build(edit);
    journal.names.clear();
  }
  /// Frames until the reload clip (1.5 s) and a weapon change (0.5 s) are surely over.
  void FinishClips() { Frames(100); }
};

// IsFire outlives the call because other code reads it during later frames: it is still set after
// the first frame and gone after the second.
TEST_F(Combat, AFireRequestShootsOnceAndKeepsIsFireForTwoFrameEnds) {
  Build();
  Events::FireRequested.Call();
  EXPECT_EQ(Weapon(0).BulletsInMag, 29);
  EXPECT_EQ(journal.CountOf("PlayerFire"), 1);
  EXPECT_TRUE(player->IsFire);
  Frames(1);
  EXPECT_TRUE(player->IsFire);
  Frames(1);
  EXPECT_FALSE(player->IsFire);
  // Within the 0.14 s shot lock requests fire nothing; after it the next one does.
  Events::FireRequested.Call();
  EXPECT_EQ(Weapon(0).BulletsInMag, 29);
  // Two frames have already passed, so seven more make nine, or 0.15 s, just past the 0.14 s lock.
  Frames(7);
  Events::FireRequested.Call();
  EXPECT_EQ(Weapon(0).BulletsInMag, 28);
}

// Noise goes up to 30 in both cases while the magazine stays at 30 rounds, so being heard depends
// on the request and not on a bullet leaving the weapon.
TEST_F(Combat, FireRequestsWhileUnarmedOrDrivingAreLoudButShootNothing) {
  for (bool driving : {false, true}) {
    SCOPED_TRACE(driving ? "driving" : "unarmed");
    PlayerScene s;
    s.Build([&](auto& o) { o.startWeapon = driving ? 0 : -1; });
    s.player->IsDrivingVehicle = driving;
    // The input asks for a sprint, so the IsRunning check one frame later cannot pass merely
    // because nothing was pressed.
    InputController::VerticalMovement = 1;
    InputController::IsRun = true;
    Events::FireRequested.Call();
    EXPECT_EQ(s.Weapon(0).BulletsInMag, 30);
    EXPECT_EQ(s.player->Noise(), 30);
    s.Frames(1);
    EXPECT_FALSE(s.player->IsRunning);
    // SetUp runs once per test, not once per pass, so without this the forward and run input would
    // leak into the next case.
    InputController::Reset();
  }
}

TEST_F(Combat, TheLastBulletAsksForAReloadThatRefillsTheMagazine) {
  Build();
  // One round makes the next shot the last one. With 40 in reserve the refill takes 30 and leaves
  // 10.
  Weapon(0).BulletsInMag = 1;
  Weapon(0).BulletsAmount = 40;
  Events::FireRequested.Call();
  EXPECT_EQ(journal.names, (Strings{"PlayerFire", "ReloadRequested"}));
  EXPECT_TRUE(player->IsReloading);
  // The weapon's own lock is closed along with the player's reloading flag, and both belong to the
  // time before the clip ends.
  EXPECT_FALSE(Weapon(0)._canShoot);
  FinishClips();
  EXPECT_FALSE(player->IsReloading);
  EXPECT_EQ(Weapon(0).BulletsInMag, 30);
  EXPECT_EQ(Weapon(0).BulletsAmount, 10);
  EXPECT_EQ(journal.CountOf("PlayerReloaded"), 1);
}

TEST_F(Combat, WithAnEmptyReserveTheLastShotLeavesTheWeaponDry) {
  Build();
  Weapon(0).BulletsInMag = 1;
  Weapon(0).BulletsAmount = 0;
  Events::FireRequested.Call();
  EXPECT_FALSE(player->IsReloading);
  // Half a second is well past the 0.14 s shot lock, so the refusal of the second request comes
  // from the empty magazine.
  Frames(30);
  Events::FireRequested.Call();
  EXPECT_EQ(journal.CountOf("PlayerFire"), 1);
  EXPECT_EQ(Weapon(0).BulletsInMag, 0);
}

// A reload moves the smaller of the free room and the reserve. With 25 in the magazine and 7 in
// reserve there is room for 5, giving 30 and 2; with 0 and 3 the reserve is smaller, giving 3 and
// 0. No room or no reserve means the request is refused.
TEST_F(Combat, ReloadRequestsFollowTheMagazineArithmetic) {
  struct Case {
    int inMag, reserve;
    bool accepted;
    int magAfter, reserveAfter;
  } cases[] = {
      {25, 7, true, 30, 2},   // tops up from the reserve
      {0, 3, true, 3, 0},     // the reserve runs out first
      {30, 10, false, 30, 10},  // full magazine
      {10, 0, false, 10, 0},    // empty reserve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inMag << "/" << c.reserve);
    PlayerScene s;
    s.Build();
    s.Weapon(0).BulletsInMag = c.inMag;
    s.Weapon(0).BulletsAmount = c.reserve;
    Events::ReloadRequested.Call();
    // Acceptance is visible straight after the call, before any frame; the magazine figures are
    // compared only after the 1.5 s clip.
    EXPECT_EQ(s.player->IsReloading, c.accepted);
    s.Frames(100);
    EXPECT_FALSE(s.player->IsReloading);
    EXPECT_EQ(s.Weapon(0).BulletsInMag, c.magAfter);
    EXPECT_EQ(s.Weapon(0).BulletsAmount, c.reserveAfter);
    // All four cases end with rounds in the magazine, so CanShoot has to hold in each, which shows
    // that the reload gives the weapon back.
    EXPECT_TRUE(s.Weapon(0).CanShoot() || c.magAfter == 0);
  }
}

TEST_F(Combat, AReloadEndsAimingAndBlocksSwapsAndAimsUntilItsClipEnds) {
  Build();
  Events::AimActivateRequested.Call();
  ASSERT_TRUE(player->IsAiming);
  // A full magazine would refuse the reload, so room is made first.
  Weapon(0).BulletsInMag = 5;
  Events::ReloadRequested.Call();
  EXPECT_FALSE(player->IsAiming);
  Events::SwapWeaponRequested.Call(1);
  Events::AimActivateRequested.Call();
  Events::ReloadRequested.Call();  // already reloading
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_FALSE(player->IsAiming);
  // Both reload requests reach the journal because it records the event, not the outcome. The
  // single PlayerReloaded shows that the second one started nothing, and the missing
  // PlayerShowWeapon shows that the refused swap was not kept for later.
  FinishClips();
  // (The journal hears a request after the player has handled it.)
  EXPECT_EQ(journal.names,
            (Strings{"PlayerAimActivated", "PlayerAimDeactivated", "ReloadRequested", "ReloadRequested",
                     "PlayerReloaded"}));
}

TEST_F(Combat, AimRequestsToggleAndAreRefusedForAWeaponThatCannotAim) {
  Build([](auto& o) { o.weapons = {{"Rifle"}, {"Shotgun", 8, 8, 16, 0.8f, false}}; });
  Events::AimActivateRequested.Call();
  EXPECT_TRUE(player->IsAiming);
  EXPECT_EQ(rig.audio->clip, player->sounds.ZoomInSound);
  Events::AimActivateRequested.Call();
  EXPECT_FALSE(player->IsAiming);
  EXPECT_EQ(rig.audio->clip, player->sounds.ZoomOutSound);
  Events::SwapWeaponRequested.Call(1);
  FinishClips();
  // Without this check the refused aim below could be blamed on an unfinished change instead of on
  // the shotgun.
  ASSERT_EQ(player->CurrentWeaponBehaviour(), &Weapon(1));
  Events::AimActivateRequested.Call();
  EXPECT_FALSE(player->IsAiming);
  EXPECT_EQ(journal.names, (Strings{"PlayerAimActivated", "PlayerAimDeactivated", "PlayerShowWeapon"}));
}

// The frame counts follow the 0.5 s clip: 1 frame starts it, 19 frames (0.32 s) are past the
// switch at 0.25 s, and 34 frames (0.57 s) are past its end.
TEST_F(Combat, AWeaponChangeRunsThroughTheClipAndSwapsAtItsSwitchPoint) {
  Build();
  Events::AimActivateRequested.Call();
  journal.names.clear();
  Events::SwapWeaponRequested.Call(1);
  // Requested: the slot is chosen, aiming ends, the old weapon stays in hand.
  EXPECT_EQ(player->CurrentWeaponIndex, 1);
  EXPECT_FALSE(player->IsAiming);
  // From the request to the switch point the chosen index and the weapon in hand disagree: the
  // index says 1 while the behaviour is still slot 0. Code that needs the weapon that can fire has
  // to use CurrentWeaponBehaviour.
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(0));
  EXPECT_EQ(rig.audio->clip, player->sounds.ChangeWeaponSound);
  Frames(1);
  EXPECT_TRUE(player->IsSwapingWeapon);  // StartChangingWeapon
  EXPECT_TRUE(Shown(0));
  Events::SwapWeaponRequested.Call(0);  // refused while the clip runs
  Events::FireRequested.Call();         // the old weapon still fires
  EXPECT_EQ(Weapon(0).BulletsInMag, 29);
  Frames(18);  // past half of the 0.5 s clip: UnequipEvent
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(1));
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(player->IsSwapingWeapon);
  Frames(15);  // FinishChangingWeapon
  EXPECT_FALSE(player->IsSwapingWeapon);
  EXPECT_EQ(player->CurrentWeaponIndex, 1);
  EXPECT_EQ(journal.names, (Strings{"PlayerAimDeactivated", "PlayerFire", "PlayerShowWeapon"}));
}

// Unarmed mode and the animator's WeaponMode change at the request, while the index, the weapon in
// hand and its visibility are checked once the clip is over.
TEST_F(Combat, RequestingTheSlotInHandPutsTheWeaponAwayAndAgainDrawsIt) {
  Build();
  Events::SwapWeaponRequested.Call(0);
  EXPECT_TRUE(player->IsUnarmedMode);
  EXPECT_EQ(rig.animator->GetInt("WeaponMode"), -1);
  FinishClips();
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_FALSE(Shown(0));
  Events::SwapWeaponRequested.Call(0);
  FinishClips();
  EXPECT_FALSE(player->IsUnarmedMode);
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(journal.names, (Strings{"PlayerHideWeapon", "PlayerShowWeapon"}));
}

TEST_F(Combat, SwapRequestsForEmptyOrOutOfRangeSlotsAreIgnored) {
  Build();
  // The default rig fills slots 0 and 1. The -1 matters because it is also the index of an unarmed
  // player, yet asking for it must not put the weapon away.
  for (int slot : {-1, 2, 13, 14, 100}) Events::SwapWeaponRequested.Call(slot);
  // Read before any frame runs, while an accepted request would still be pending; the checks after
  // the clip time cover a change that was carried out.
  EXPECT_FALSE(rig.animator->IsTriggerSet("ChangeWeapon"));
  FinishClips();
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_TRUE(journal.names.empty());
}

TEST_F(Combat, DroppingTheWeaponInHandLeavesThePlayerUnarmedAtOnce) {
  TestSupport::EventJournal drops{{&Events::PlayerHideWeapon}};
  std::vector<PlayerWeapon*> dropped;
  // A listener binds a member function to an object, so this small struct is what lets the test
  // keep the pointer passed with the event.
  struct Tap {
    std::vector<PlayerWeapon*>* out;
    void Record(PlayerWeapon* w) { out->push_back(w); }
  } tap{&dropped};
  using WeaponListener = Vessik::Core::Event<PlayerWeapon*>::Listener;
  Events::PlayerDropWeapon += WeaponListener::Of<&Tap::Record>(&tap);
  Build();
  // Both positions are taken before the drop, because dropping detaches the weapon from the hand
  // and moves it.
  const Vector3 hand = rig.rightHand->Position();
  const Vector3 gun = Weapon(0).GetNode().Position();
  Events::DropWeaponRequested.Call(0);
  EXPECT_TRUE(player->IsUnarmedMode);
  EXPECT_EQ(player->CurrentWeaponIndex, -1);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_FALSE(player->weaponSettings.AllWeapons[0]);
  EXPECT_EQ(dropped, std::vector<PlayerWeapon*>{&Weapon(0)});
  // Putting a weapon away raises PlayerHideWeapon; dropping it does not, and is told by
  // PlayerDropWeapon instead.
  EXPECT_EQ(drops.CountOf("PlayerHideWeapon"), 0);
  // On the ground in front of the player, at hand height, ready to be picked up.
  const Engine::Node& node = Weapon(0).GetNode();
  EXPECT_EQ(node.Parent(), nullptr);
  EXPECT_TRUE(node.ActiveSelf());
  // The landing point mixes two sources: x and z come from the weapon and the height from the
  // hand, with 3 added along z, the way the player faces.
  EXPECT_NEAR(Vector3::Distance(node.Position(), Vector3(gun.x, hand.y, gun.z + 3)), 0, 1e-4f);
  EXPECT_TRUE(node.GetComponent<Engine::Collider>()->IsEnabled());
  // Unarmed: further drops are refused, even of a filled slot.
  Events::DropWeaponRequested.Call(1);
  EXPECT_TRUE(player->weaponSettings.AllWeapons[1]);
  // The event is static and the tap is a local, so a listener left behind would point at a dead
  // object. The checks above are EXPECTs, which do not return early and skip this line.
  Events::PlayerDropWeapon -= WeaponListener::Of<&Tap::Record>(&tap);
}

TEST_F(Combat, DroppingAnotherSlotLeavesTheHandAsItIs) {
  Build();
  Events::DropWeaponRequested.Call(1);
  EXPECT_FALSE(player->weaponSettings.AllWeapons[1]);
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(0));
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(player->IsUnarmedMode);
}

TEST_F(Combat, AWeaponDroppedInTheMiddleOfAChangeAwayFromItStaysOnTheGround) {
  Build();
  Events::SwapWeaponRequested.Call(1);
  // Three frames are 0.05 s, well before the switch at 0.25 s that normally hides the old weapon.
  // By then slot 0 has been dropped, and hiding it would make it vanish from the ground.
  Frames(3);
  Events::DropWeaponRequested.Call(0);
  FinishClips();
  EXPECT_TRUE(Weapon(0).GetNode().ActiveSelf());
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(1));
}

TEST_F(Combat, WalkingIntoADroppedWeaponPicksItUpIntoTheFirstEmptySlotAndDrawsIt) {
  Build();
  Events::DropWeaponRequested.Call(0);
  // Standing still for this long must not pick the weapon up again; the check that follows makes
  // sure the slot is still empty before the walk.
  FinishClips();
  ASSERT_FALSE(player->weaponSettings.AllWeapons[0]);
  InputController::VerticalMovement = 1;
  // One second at the walking speed of 4 m/s covers about 4 m, enough to reach a weapon dropped 3
  // m ahead.
  Frames(60);
  InputController::VerticalMovement = 0;
  EXPECT_EQ(player->weaponSettings.AllWeapons[0].Get(), &Weapon(0));
  EXPECT_EQ(Weapon(0).GetNode().Parent(), rig.rightHand);
  // The collider is on while the weapon lies on the ground and off once it is held.
  EXPECT_FALSE(Weapon(0).GetNode().GetComponent<Engine::Collider>()->IsEnabled());
  FinishClips();
  EXPECT_EQ(player->CurrentWeaponIndex, 0);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), &Weapon(0));
  EXPECT_EQ(Weapon(0).BulletsInMag, 30);
}

TEST_F(Combat, TheCrosshairRayFindsWhatIsUnderTheScreenCentreOrFallsBackToTheLookAtPoint) {
  Build();
  Frames(1);
  EXPECT_FALSE(player->FireHitObject);
  EXPECT_EQ(player->FirePoint, rig.lookAt->Position());
  Engine::Node& wall = scene.CreateNode("Wall");
  wall.SetPosition(Position() + Vector3(0, 0, 10));
  wall.AddComponent<Engine::BoxCollider>([](Engine::BoxCollider& c) { c.size = {20, 20, 1}; });
  Frames(2);
  EXPECT_EQ(player->FireHitObject.Get(), &wall);
  // The wall is 1 thick and centred on its node, so the face toward the player lies 0.5 before its
  // position.
  EXPECT_NEAR(player->FirePoint.z, wall.Position().z - 0.5f, 1e-3f);
}

}  // namespace
}  // namespace PlayerTests
