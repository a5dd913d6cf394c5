// Getting in and out of cars: what the crosshair offers, which requests are
// honoured, and what the player, the car and the camera do on the way in and out.
#include "VehicleScene.h"
#include "engine/physics/CharacterController.h"
#include "game/camera/TPSCamera.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "support/EventJournal.h"

using namespace VehicleTest;

namespace {

/// A car at the origin pointing +X, and the player beside its right side
/// facing it (+Z) with the crosshair on the car's cabin, with a skin to hide.
struct CarAndPlayer : VehicleWorld {
  explicit CarAndPlayer(float gap = 2.2f) {
    car = &AddCar({}, 90);
    AddPlayer({0, 0, -gap});
    skin = &scene.CreateNode("Skin", playerRig.node);
    playerRig.vehicleAbility->skin = skin;
    Seconds(1);
    // The car is below eye height: tilt the view onto it and let the camera ease over.
    for (int i = 0; i < 2; ++i) {
      InputController::VerticalRotation = -3;
      Frames(1);
      InputController::VerticalRotation = 0;
      Frames(30);
    }
  }
  PlayerBehaviour& Player() const { return *playerRig.player; }
  PlayerVehicleAbility& Ability() const { return *playerRig.vehicleAbility; }
  void Use() {
    Events::UseVehicleRequested.Call();
    Frames(1);
  }

  VehicleRig* car = nullptr;
  Node* skin = nullptr;
};

TEST(GettingIn, AUseRequestIsRefusedWhenThePlayerCannotOrMayNotGetIn) {
  const struct {
    const char* name;
    float gap;
    std::function<void(CarAndPlayer&)> before;
    bool getsIn;
  } cases[] = {
      {"alive, beside an intact car", 2.2f, {}, true},
      {"dead", 2.2f, [](CarAndPlayer& t) { t.Player().Die(); }, false},
      {"reloading",
       2.2f,
       [](CarAndPlayer& t) {
         t.Player().CurrentWeaponBehaviour()->BulletsInMag = 3;
         Events::ReloadRequested.Call();
       },
       false},
      {"holding a grenade", 2.2f, [](CarAndPlayer&) { Events::GrenadeStartThrowRequest.Call(); }, false},
      {"too far: the cabin 3.3 m away", 3.0f, {}, false},
      // The crosshair rests on the cabin, a part of the car; the wreck is still the car.
      {"the car has exploded", 2.2f, [](CarAndPlayer& t) { t.car->hp->Explode(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarAndPlayer t(c.gap);
    ASSERT_EQ(t.Player().FireHitObject.Get(), t.car->cabin);
    if (c.before) c.before(t);
    t.Frames(1);
    t.Use();
    EXPECT_EQ(t.Ability().IsDriving(), c.getsIn);
    EXPECT_EQ(t.Player().IsDrivingVehicle, c.getsIn);
    EXPECT_EQ(t.car->vehicle->IsPlayerIn, c.getsIn);
  }
}


TEST(GettingIn, InTheSeatDrivingAndBackOutBesideTheCar) {
  CarAndPlayer t;
  TestSupport::EventJournal journal({&Events::PlayerDetectVehicle, &Events::PlayerUndetectVehicle,
                                     &Events::PlayerGetInVehicle, &Events::PlayerGetOutVehicle});
  PlayerBehaviour& player = t.Player();
  ASSERT_TRUE(t.Ability().IsCarDetected());  // offered since the view came onto it
  Events::AimActivateRequested.Call();
  t.Frames(1);
  ASSERT_TRUE(player.IsAiming);
  PlayerWeapon* rifle = player.CurrentWeaponBehaviour();
  ASSERT_NE(rifle, nullptr);

  t.Use();
  EXPECT_EQ(journal.names, std::vector<std::string>{"PlayerGetInVehicle"});
  EXPECT_TRUE(player.IsDrivingVehicle);
  EXPECT_EQ(player.DrivingVehicle.Get(), t.car->node);
  EXPECT_TRUE(t.car->vehicle->IsPlayerIn);
  EXPECT_TRUE(t.car->engineSound->IsPlaying());
  EXPECT_FALSE(player.IsAiming);
  EXPECT_FALSE(rifle->GetNode().ActiveSelf());
  EXPECT_FALSE(t.skin->ActiveSelf());
  EXPECT_FALSE(player.Controller()->detectCollisions);
  EXPECT_TRUE(player.GetAnimator()->GetBool("InVehicle"));
  EXPECT_STREQ(t.playerRig.camera->CurrentState().Name(), "CameraVehicleState");
  EXPECT_EQ(player.Noise(), 30);

  // Driving off: the player rides in the seat and the camera rides with the car.
  InputController::VerticalMovement = 1;
  t.Seconds(3);
  InputController::VerticalMovement = 0;
  EXPECT_GT(t.car->node->Position().x, 8);  // the car points +X
  EXPECT_LT(Vector3::Distance(player.GetNode().Position(), t.car->seat->Position()), 1e-3f);
  EXPECT_LT(Vector3::Distance(t.playerRig.camera->GetNode().Position(), t.car->node->Position()), 1e-3f);
  // Requests a driver cannot act on are dropped.
  Events::JumpRequested.Call();
  Events::FireRequested.Call();
  t.Frames(1);
  EXPECT_EQ(rifle->BulletsInMag, 30);

  // Out again: the car brakes, the player stands upright 1.5 m above the exit point.
  const Vector3 exit = t.car->exit->Position();
  t.Use();
  EXPECT_EQ(journal.CountOf("PlayerGetOutVehicle"), 1);
  EXPECT_FALSE(player.IsDrivingVehicle);
  EXPECT_FALSE(player.DrivingVehicle);
  EXPECT_FALSE(t.car->vehicle->IsPlayerIn);
  for (WheelCollider* w : t.car->wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 30000);
  EXPECT_TRUE(rifle->GetNode().ActiveSelf());
  EXPECT_TRUE(t.skin->ActiveSelf());
  EXPECT_FALSE(player.GetAnimator()->GetBool("InVehicle"));
  EXPECT_STREQ(t.playerRig.camera->CurrentState().Name(), "CameraPlayerState");
  EXPECT_NEAR(player.GetNode().Up().y, 1, 1e-4f);
  EXPECT_NEAR(player.GetNode().Position().y, exit.y + 1.5f, 0.2f);  // one frame of falling since
  // The capsule stays out of the world for two physics steps (0.04 s), then collides again.
  EXPECT_FALSE(player.Controller()->detectCollisions);
  t.Frames(3);
  EXPECT_TRUE(player.Controller()->detectCollisions);
  t.Seconds(1);
  EXPECT_TRUE(player.IsGrounded);
  EXPECT_NEAR(player.GetNode().Position().y, 0, 0.1f);
}

TEST(GettingIn, TheOfferFollowsTheCrosshairAndTheDistanceToWhatItRestsOn) {
  CarAndPlayer t;
  PlayerVehicleAbility& ability = t.Ability();
  PlayerBehaviour& player = t.Player();
  const struct {
    const char* name;
    Node* under;
    float distance;  // from the player to what the crosshair rests on
    bool exploded;
    bool offered;
  } cases[] = {
      {"the car's root at 3.0 m", t.car->node, 3.0f, false, true},
      {"the car's root at 3.01 m", t.car->node, 3.01f, false, false},
      {"the cabin, a part of the car, at 2 m", t.car->cabin, 2.0f, false, true},
      {"the floor", t.scene.Find("Floor"), 1.0f, false, false},
      {"nothing", nullptr, 0, false, false},
      {"the exploded car's root", t.car->node, 2.0f, true, false},
      {"the exploded car's cabin", t.car->cabin, 2.0f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.car->hp->WasExplode = c.exploded;
    player.FireHitObject = c.under;
    if (c.under) player.GetNode().SetPosition(c.under->Position() - Vector3(0, 0, c.distance));
    EXPECT_EQ(ability.CandidateVehicle() != nullptr, c.offered);
  }
}

TEST(GettingIn, LookingAwayOrTheCarExplodingWithdrawsTheOfferOnce) {
  CarAndPlayer t;
  TestSupport::EventJournal journal({&Events::PlayerDetectVehicle, &Events::PlayerUndetectVehicle});
  ASSERT_TRUE(t.Ability().IsCarDetected());
  t.car->hp->Explode();
  t.Frames(3);
  EXPECT_FALSE(t.Ability().IsCarDetected());
  EXPECT_EQ(journal.names, std::vector<std::string>{"PlayerUndetectVehicle"});
  t.Use();
  EXPECT_FALSE(t.Ability().IsDriving());
}

TEST(GettingIn, ADeadDriverStaysInTheSeat) {
  CarAndPlayer t;
  t.Use();
  ASSERT_TRUE(t.Ability().IsDriving());
  t.Player().Die();
  t.Use();
  EXPECT_TRUE(t.Ability().IsDriving());
  EXPECT_TRUE(t.Player().IsDrivingVehicle);
  EXPECT_FALSE(t.Player().GetAnimator()->IsTriggerSet("Died"));  // no death clip in the seat
}

}  // namespace
