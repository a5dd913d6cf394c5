// A short play of the arena through the keyboard and mouse, as a player would
// play it: the whole scene is built as the program builds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/AutoLoader.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/player/grenades/GrenadePouch.h"
#include "game/scenes/BuildList.h"
#include "game/scenes/VehicleRig.h"
#include "game/vehicles/Vehicle.h"

using namespace Brakka;
using Engine::Key;

namespace {

struct ArenaPlay : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  PlayerBehaviour* player = nullptr;

  void SetUp() override {
    InputController::Reset();
    input.SetSource(&script);
    Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
    world.Scenes().SetBuildList(Scenes::BuildList());
    world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
    world.RunFrames(30);  // land on the floor, draw the rifle
    player = PlayerBehaviour::instance;
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override { input.SetSource(nullptr); }
  uint64_t Next() const { return world.Time().frameCount + 1; }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(ArenaPlay, WalkingForwardCoversAboutFourMetresASecond) {
  ASSERT_TRUE(player->IsGrounded);
  const Engine::Vector3 start = player->GetNode().Position();
  script.At(Next()).Press(Key::W);
  Seconds(1.5f);
  script.At(Next()).Release(Key::W);
  world.Step(1.0f / 60);
  const float walked = Engine::Vector3::Distance(start, player->GetNode().Position());
  // The keyboard axis takes a third of a second to reach full deflection, and any
  // push moves at full speed: about 1.5 s at 4 m/s.
  EXPECT_GT(walked, 4.5f);
  EXPECT_LT(walked, 6.5f);
}

TEST_F(ArenaPlay, ShootingEmptiesTheMagazineAndReloadingRefillsIt) {
  PlayerWeapon* rifle = player->CurrentWeaponBehaviour();
  ASSERT_NE(rifle, nullptr);
  script.At(Next()).MouseDown();
  Seconds(1.0f);  // 0.14 s between shots
  script.At(Next()).MouseUp();
  world.Step(1.0f / 60);
  EXPECT_LE(rifle->BulletsInMag, 30 - 6);
  EXPECT_GE(rifle->BulletsInMag, 30 - 8);
  script.At(Next()).Press(Key::R);
  script.At(Next() + 1).Release(Key::R);
  Seconds(2.0f);  // the reload clip
  EXPECT_EQ(rifle->BulletsInMag, 30);
  EXPECT_LT(rifle->BulletsAmount, 90);
}

TEST_F(ArenaPlay, DigitTwoDrawsThePistolAndPauseFreezesTheMatch) {
  script.At(Next()).Press(Key::Digit2);
  script.At(Next() + 1).Release(Key::Digit2);
  Seconds(1.0f);
  ASSERT_NE(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->CurrentWeaponIndex, 1);
  EXPECT_EQ(player->CurrentWeaponBehaviour()->GetNode().tag, "Pistol");

  script.At(Next()).Press(Key::Escape);
  script.At(Next() + 1).Release(Key::Escape);
  world.RunFrames(2);
  EXPECT_TRUE(GameManager::IsGamePaused);
  EXPECT_EQ(world.Time().timeScale, 0);
  EXPECT_FALSE(input.IsCursorLocked());
}

// The drop key names the weapon in the player's hand: it lands in front of the player.
TEST_F(ArenaPlay, KDropsTheWeaponInHand) {
  PlayerWeapon* rifle = player->CurrentWeaponBehaviour();
  ASSERT_NE(rifle, nullptr);
  script.At(Next()).Press(Key::K);
  script.At(Next() + 1).Release(Key::K);
  world.RunFrames(2);
  EXPECT_EQ(player->CurrentWeaponBehaviour(), nullptr);
  EXPECT_EQ(player->weaponSettings.AllWeapons[0].Get(), nullptr);
  EXPECT_EQ(rifle->GetNode().Parent(), nullptr) << "lying on the ground";
}

TEST_F(ArenaPlay, FSeatsThePlayerInACarWDrivesItFLetsThePlayerOutAndGThrowsAGrenade) {
  // The blue car, turned broadside a few steps ahead of the player.
  Engine::Node* car = nullptr;
  for (Engine::Node* root : world.ActiveScene().Roots())
    if (root->name == "Car" && root->GetComponent<Vehicle>()) car = root;  // the last one built: blue
  ASSERT_NE(car, nullptr);
  const Engine::Vector3 start = player->GetNode().Position();
  car->SetPosition(start + Engine::Vector3(1, VehicleRigRideHeight, 2.6f));  // the camera looks past the right shoulder
  car->SetEulerAngles({0, 90, 0});
  Seconds(1);
  // The car is below eye level: the mouse tilts the view about 7 degrees down onto it.
  script.At(Next()).MouseBy({0, -18});
  Seconds(1);
  ASSERT_NE(player->FireHitObject.Get(), nullptr);
  ASSERT_NE(player->FireHitObject->GetComponentInParent<Vehicle>(), nullptr) << player->FireHitObject->name;

  script.At(Next()).Press(Key::F);
  script.At(Next() + 1).Release(Key::F);
  world.RunFrames(2);
  ASSERT_TRUE(player->IsDrivingVehicle);
  script.At(Next()).Press(Key::W);
  Seconds(3);
  script.At(Next()).Release(Key::W);
  world.RunFrames(1);
  const Vehicle* vehicle = car->GetComponent<Vehicle>();
  EXPECT_GT(vehicle->Speed(), 4);  // the car points +X: off it goes
  EXPECT_GT(car->Position().x - start.x, 5);
  // Space is the hand brake in a car (and no jump).
  script.At(Next()).Press(Key::Space);
  Seconds(1.5f);
  EXPECT_LT(vehicle->Speed(), 0.5f);
  script.At(Next()).Release(Key::Space);

  script.At(Next()).Press(Key::F);
  script.At(Next() + 1).Release(Key::F);
  Seconds(1);
  EXPECT_FALSE(player->IsDrivingVehicle);
  EXPECT_TRUE(player->IsGrounded);

  // Two grenades to start with: G takes one into the hand, letting go throws it.
  auto* pouch = player->GetNode().GetComponent<GrenadePouch>();
  ASSERT_NE(pouch, nullptr);
  ASSERT_EQ(pouch->Count, 2);
  script.At(Next()).Press(Key::G);
  Seconds(0.5f);
  EXPECT_TRUE(player->IsThrowingGrenade);
  EXPECT_EQ(pouch->Count, 1);
  script.At(Next()).Release(Key::G);
  Seconds(1);
  EXPECT_FALSE(player->IsThrowingGrenade);
  ASSERT_NE(player->_currentGrenade.Get(), nullptr);
  EXPECT_GT(Engine::Vector3::Distance(player->_currentGrenade->Position(), player->GetNode().Position()), 5);
}

}  // namespace
