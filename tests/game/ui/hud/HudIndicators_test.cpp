// The player's indicators in the arena: health, ammunition, hit markers, the
// crosshair, the vehicle prompt and the headshot notice.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/framework/BaseButton.h"
#include "game/framework/Events.h"
#include "game/player/bullets/EnemyBullet.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/ui/hud/EnemyHeadshot.h"
#include "game/ui/hud/PlayerBulletsCount.h"
#include "game/ui/hud/PlayerCrosshair.h"
#include "game/ui/hud/PlayerHP.h"
#include "game/ui/hud/PlayerHitMarker.h"
#include "game/ui/hud/VehicleDetection.h"
#include "HudTestScene.h"

using namespace Brakka;
using namespace Brakka::UI;
using Engine::Vector3;
using Vessik::Core::Event;
using Vessik::Core::Events;

namespace {

using Indicators = HudTest::Arena;

// AddDeltaHP changes the health and no frame runs before the bar is read, so the fill has to be up
// to date as soon as the call returns.
TEST_F(Indicators, TheHealthBarFollowsThePlayersHealth) {
  auto* hp = Find<PlayerHP>();
  ASSERT_NE(hp, nullptr);
  EXPECT_FLOAT_EQ(hp->healthBar->fillAmount, 1);
  player->AddDeltaHP(-55);
  // A full bar stands for 100 points: 100 - 55 leaves 45, a fill of 0.45.
  EXPECT_NEAR(hp->healthBar->fillAmount, 0.45f, 1e-6f);
  // 45 + 200 would be 245 points, a fill of 2.45; the bar has to stop at 1.
  player->AddDeltaHP(+200);
  EXPECT_FLOAT_EQ(hp->healthBar->fillAmount, 1);
}

TEST_F(Indicators, TheCounterReadsReserveThenMagazineAndFollowsShotsDrivingAndDrops) {
  auto* count = Find<PlayerBulletsCount>();
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(PlayerBulletsCount::Format(30, 12), "30/12");
  ASSERT_TRUE(HudTest::Shown(count)) << "the rifle was drawn at the start";
  // 90 rounds in reserve, 30 in the magazine. The shot below takes its round from the second
  // figure alone.
  EXPECT_EQ(count->bulletsCountText->text, "90/30");

  // Input is queued before Seconds runs the frames that read it. The button goes up one frame
  // after it went down, which keeps the burst to a single round: 30 becomes 29.
  script.At(Next()).MouseDown();
  script.At(Next() + 1).MouseUp();
  Seconds(0.2f);
  EXPECT_EQ(count->bulletsCountText->text, "90/29") << "refreshed by the shot";

  // Into a car and out again (the vehicle ability is not in the game yet: its
  // part is played by setting the flag and raising its events).
  Engine::Node& car = world.ActiveScene().CreateNode("Car");
  // The flag and the vehicle are set before the event is raised, so a listener that looks at the
  // player already finds the new state.
  player->IsDrivingVehicle = true;
  player->DrivingVehicle = &car;
  Events::PlayerGetInVehicle.Call();
  Seconds(0.1f);
  EXPECT_FALSE(HudTest::Shown(count));
  player->IsDrivingVehicle = false;
  player->DrivingVehicle = nullptr;
  Events::PlayerGetOutVehicle.Call();
  Seconds(0.1f);
  EXPECT_TRUE(HudTest::Shown(count));

  // Dropping the pistol from its slot leaves the rifle and its count up...
  script.At(Next()).Press(Engine::Key::Digit2);
  // Keys count from 1 and slots from 0, so Digit2 selects slot 1. The full second gives the change
  // of weapon time to finish before the index and the count are read.
  script.At(Next() + 1).Release(Engine::Key::Digit2);
  Seconds(1.0f);
  ASSERT_EQ(player->CurrentWeaponIndex, 1);
  EXPECT_EQ(count->bulletsCountText->text, "36/12");
  // Slot 0 is not the one in hand here, as CurrentWeaponIndex is 1, so the counter has to stay.
  player->DropWeapon(0);
  Seconds(0.1f);
  EXPECT_TRUE(HudTest::Shown(count));
  // ...dropping the weapon in hand hides it, with no weapon-change clip.
  Events::DropWeaponRequested.Call(1);
  Seconds(0.1f);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_FALSE(HudTest::Shown(count));
}

TEST_F(Indicators, HitMarkersPointTowardTheAttackerAndGoAfterASecond) {
  auto* markers = Find<PlayerHitMarker>();
  ASSERT_NE(markers, nullptr);
  struct Case {
    const char* where;
    // The attacker's place as the player sees it: x to the right, z ahead. The angle turns
    // counterclockwise, so right is negative: {5, 0, 5} gives -45.
    Vector3 local;
    float angle;
  } cases[] = {{"ahead", {0, 0, 10}, 0}, {"right", {10, 0, 0}, -90}, {"left", {-10, 0, 0}, 90},
               {"ahead right", {5, 0, 5}, -45}, {"behind", {0, 0, -10}, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Compared modulo a full turn, because 180 and -180 are the same direction: a result of -180
    // for "behind" differs by -360, whose remainder is 0.
    EXPECT_NEAR(std::fabs(std::remainder(PlayerHitMarker::MarkerAngle(c.local) - c.angle, 360.0f)), 0, 1e-3f);
  }

  // A soldier's bullet from 10 m to the player's right at the same height.
  Engine::Node& self = player->GetNode();
  Engine::Scene& scene = world.ActiveScene();
  Engine::Node& gun = scene.CreateNode("Gun");
  gun.SetPosition(self.Position() + self.Right() * 10);
  Engine::Node* bulletTemplate = scene.FindIncludingInactive("EnemyBullet");
  ASSERT_NE(bulletTemplate, nullptr);
  Engine::Node& shot = scene.Spawn(*bulletTemplate, gun.Position(), self.Rotation());
  auto* bullet = shot.GetComponent<EnemyBullet>();
  bullet->MasterOfBullet = &gun;
  // Put on the player's left on purpose, opposite the gun, so the marker's angle tells which of
  // the two positions was used.
  bullet->_startPosition = self.Position() - self.Right() * 10;  // only used once the gun is gone
  // Markers are added as children of this node, the newest last, so they are counted against what
  // it held before.
  const size_t before = markers->GetNode().Children().size();
  // Raising the event by hand stands in for the bullet's flight and hit; the marker must exist
  // when the call returns.
  Events::PlayerBulletHit.Call(bullet);
  ASSERT_EQ(markers->GetNode().Children().size(), before + 1);
  Engine::Node* marker = markers->GetNode().Children().back();
  // Euler angles read back from 0 to 360, so -90 comes out as 270.
  EXPECT_NEAR(marker->LocalEulerAngles().z, 270, 0.01f) << "-90 degrees: pointing right";

  // The soldier is gone by the time its bullet lands: the marker points where it shot from.
  gun.RemoveNow();
  Events::PlayerBulletHit.Call(bullet);
  ASSERT_EQ(markers->GetNode().Children().size(), before + 2);
  // Now the bullet's own start position counts, 10 m to the left, hence +90.
  EXPECT_NEAR(markers->GetNode().Children().back()->LocalEulerAngles().z, 90, 0.01f);

  // No frame ran between the two hits, so both markers are the same age and 1.1 s outlasts them
  // together.
  Seconds(1.1f);
  EXPECT_EQ(markers->GetNode().Children().size(), before) << "both markers gone after a second";
}

TEST_F(Indicators, TheCrosshairFollowsThePlayersStateAndWhatIsUnderIt) {
  auto* crosshair = Find<PlayerCrosshair>();
  ASSERT_NE(crosshair, nullptr);
  PlayerWeapon* rifle = player->CurrentWeaponBehaviour();
  ASSERT_NE(rifle, nullptr);
  Engine::Node* soldierHead = Find<EnemyBehaviour>()->GetNode().FindDescendant("Head");
  ASSERT_NE(soldierHead, nullptr);
  Engine::Node& wall = *world.ActiveScene().Find("Wall North");

  // The first flags are the player's state, `under` is what the aim hits, and the last two are the
  // expected images. At most one of them is true; both false means no crosshair at all.
  struct Case {
    const char* name;
    bool running, showWhileRunning, unarmed, driving, aiming, scopeIsFps;
    Engine::Node* under;
    bool peaceful, enemy;
  } cases[] = {
      {"standing, wall under it", false, true, false, false, false, true, &wall, true, false},
      {"soldier's head under it", false, true, false, false, false, true, soldierHead, false, true},
      {"running, shown while running", true, true, false, false, false, true, &wall, true, false},
      {"running, hidden while running", true, false, false, false, false, true, &wall, false, false},
      {"unarmed", false, true, true, false, false, true, &wall, false, false},
      {"driving", false, true, false, true, false, true, &wall, false, false},
      {"aiming through a scope", false, true, false, false, true, true, soldierHead, false, false},
      {"aiming a third-person gun", false, true, false, false, true, false, soldierHead, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerBehaviour probe;  // the player's state, off the scene
    probe.IsRunning = c.running;
    probe.IsUnarmedMode = c.unarmed;
    probe.IsDrivingVehicle = c.driving;
    probe.IsAiming = c.aiming;
    probe.FireHitObject = c.under;
    // This is the player's real rifle, shared by all cases, so each case sets the flag afresh. The
    // last one leaves it false, which is why it is set again after the loop.
    rifle->ScopeSettings.IsFPS = c.scopeIsFps;
    probe.weaponSettings.CurrentWeapon = rifle;
    // LookFor works from the state handed to it, so the table needs no frames.
    const PlayerCrosshair::Look look = PlayerCrosshair::LookFor(probe, c.showWhileRunning);
    EXPECT_EQ(look.peaceful, c.peaceful);
    EXPECT_EQ(look.enemy, c.enemy);
  }

  // In the scene: the images follow within a frame.
  rifle->ScopeSettings.IsFPS = true;
  world.RunFrames(1);
  // Exactly one image is up, whichever object happens to be under the crosshair.
  EXPECT_NE(HudTest::Shown(crosshair->peacefulCrosshair.Get()), HudTest::Shown(crosshair->enemyCrosshair.Get()));
  player->IsDrivingVehicle = true;
  world.RunFrames(1);
  EXPECT_FALSE(HudTest::Shown(crosshair->peacefulCrosshair.Get()));
  EXPECT_FALSE(HudTest::Shown(crosshair->enemyCrosshair.Get()));
  player->IsDrivingVehicle = false;
}

struct UseRequests {
  int count = 0;
  void On() { ++count; }
};

TEST_F(Indicators, TheVehiclePromptOffersTheRightButtonAndRaisesTheRequest) {
  auto* prompt = Find<VehicleDetection>();
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(HudTest::Shown(prompt));
  Engine::Node* getIn = prompt->getInVehichleUI.Get();
  Engine::Node* getOut = prompt->getOutVehicleUI.Get();
  EXPECT_FALSE(HudTest::Shown(getIn));
  EXPECT_FALSE(HudTest::Shown(getOut));
  Events::PlayerDetectVehicle.Call();
  EXPECT_TRUE(HudTest::Shown(getIn));
  Events::PlayerUndetectVehicle.Call();
  EXPECT_FALSE(HudTest::Shown(getIn));
  // Detected again so that the get-in prompt is up, and its disappearance below is the work of
  // getting in.
  Events::PlayerDetectVehicle.Call();
  Engine::Node& car = world.ActiveScene().CreateNode("Car");
  player->DrivingVehicle = &car;
  Events::PlayerGetInVehicle.Call();
  EXPECT_FALSE(HudTest::Shown(getIn));
  EXPECT_TRUE(HudTest::Shown(getOut));

  // The get-out button, tapped, asks to leave; with the backpack collected it
  // comes back on the player's back.
  UseRequests requests;
  Events::UseVehicleRequested += Event<>::Listener::Of<&UseRequests::On>(&requests);
  Engine::Node& bag = world.ActiveScene().CreateNode("Backpack");
  bag.SetActive(false);
  prompt->BAG = &bag;
  prompt->isBagCollected = [] { return true; };
  const Engine::Vector2 at = HudTest::ScreenCentre(*getOut);
  script.At(Next()).TouchDown(3, at);
  script.At(Next() + 1).TouchUp(3, at);
  world.RunFrames(3);
  // The listener holds the address of a local, so it must come off the static event before
  // `requests` goes out of scope.
  Events::UseVehicleRequested -= Event<>::Listener::Of<&UseRequests::On>(&requests);
  EXPECT_EQ(requests.count, 1);
  EXPECT_TRUE(bag.ActiveSelf());
  // The get-in button is hidden at this point, so its handler is called directly instead of
  // through a touch.
  prompt->OnUseVehicleClick(0);
  EXPECT_FALSE(bag.ActiveSelf()) << "the get-in button takes the backpack off with the body";
  Events::PlayerGetOutVehicle.Call();
  EXPECT_FALSE(HudTest::Shown(getOut));
}

TEST_F(Indicators, AHeadshotFadesTheNoticeInAndOutAndASecondOneRestartsIt) {
  auto* notice = Find<EnemyHeadshot>();
  ASSERT_NE(notice, nullptr);
  Vessik::Core::Base* info = notice->info.Get();
  EXPECT_FLOAT_EQ(info->GetFade(), 0);
  Events::EnemyHeadshot.Call();
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(info->GetFade(), 1);
  // A zombie's headshot uses the same notice as a soldier's. No frame runs before the next check,
  // so the handler itself has to reset the fade.
  Events::ZombieHeadshot.Call();
  EXPECT_FLOAT_EQ(info->GetFade(), 0) << "restarted from invisible";
  Seconds(0.15f);
  // Partway after 0.15 s: the notice fades in gradually instead of jumping to full.
  EXPECT_GT(info->GetFade(), 0.05f);
  EXPECT_LT(info->GetFade(), 0.95f);
  // 2.35 s after the restart, the notice has faded in, stayed and faded out again.
  Seconds(2.2f);
  EXPECT_FLOAT_EQ(info->GetFade(), 0);
}

}  // namespace
