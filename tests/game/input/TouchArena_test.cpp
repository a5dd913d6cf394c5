// The arena played by touch, built as the program builds it with the touch
// controls switched on: thumbs on the stick, the look area and the fire button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ApplicationManager.h"
#include "game/input/DesktopInput.h"
#include "game/input/InputController.h"
#include "game/input/TouchMode.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/BuildList.h"

using namespace Brakka;
using Engine::Vector2;

namespace {

struct TouchArena : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  PlayerBehaviour* player = nullptr;

  // Touch mode is chosen before the scene loads because the scene is built with one kind of input
  // or the other. The source and the loader are also set up first, so they are in place during the
  // load.
  void Load(bool touch) {
    TouchMode::forced = touch;
    InputController::Reset();
    input.SetSource(&script);
    Vessik::Core::ApplicationManagerLoader::Initialise();  // announces the load to the panels
    world.Scenes().SetBuildList(Scenes::BuildList());
    world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
    world.RunFrames(30);
    player = PlayerBehaviour::instance;
    // A failed assertion here returns from Load only; the calling test carries on.
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override {
    // Static, so it would otherwise carry over into the next test.
    TouchMode::forced = false;
    input.SetSource(nullptr);
  }
  uint64_t Next() const { return world.Time().frameCount + 1; }
  // Adding 0.5 rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames.
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
  Vector2 CentreOf(const char* name) {
    Engine::Node* n = world.ActiveScene().Find(name);
    EXPECT_NE(n, nullptr) << name;
    // A missing node is reported and gives the origin, so the test can continue without
    // dereferencing null.
    return n ? n->GetComponent<Engine::RectTransform>()->GetRect().Center() : Vector2{};
  }
};

TEST_F(TouchArena, OneKindOfInputPerScene) {
  Load(false);
  EXPECT_FALSE(world.ActiveScene().FindComponents<DesktopInput>().empty());
  EXPECT_EQ(world.ActiveScene().Find("TouchCanvas"), nullptr);

  // Loading the same scene again in the other mode also shows that nothing of the desktop input
  // survives the switch.
  TouchMode::forced = true;
  world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
  world.RunFrames(2);
  EXPECT_TRUE(world.ActiveScene().FindComponents<DesktopInput>().empty());
  ASSERT_NE(world.ActiveScene().Find("TouchCanvas"), nullptr);
  EXPECT_NE(world.ActiveScene().Find("Joystick"), nullptr) << "the on-foot panel is up after the load";
  EXPECT_NE(world.ActiveScene().Find("Fire"), nullptr) << "and, armed, the weapon panel";
}

TEST_F(TouchArena, TwoThumbsWalkTurnAndShoot) {
  Load(true);
  const Vector2 stick = CentreOf("Joystick");
  const float facing = player->GetNode().EulerAngles().y;
  const Engine::Vector3 start = player->GetNode().Position();

  // Left thumb pushes the stick straight up (inside the rim: walking), right thumb drags the view.
  script.At(Next()).TouchDown(0, stick).TouchDown(1, {900, 300});
  // The moves cover the 60 frames after the touch-down. Seconds(1.0f) plays the touch-down and 59
  // of them, so the last move falls in the same frame as the lifts below, at x = 900 + 3 * 60 =
  // 1080.
  for (int f = 1; f <= 60; ++f) {
    script.At(Next() + f).TouchMove(0, stick + Vector2{0, 100}).TouchMove(1, {900.0f + 3 * float(f), 300});
  }
  Seconds(1.0f);
  const float walked = Engine::Vector3::Distance(start, player->GetNode().Position());
  EXPECT_GT(walked, 2.5f) << "about a second at walking pace";
  EXPECT_NE(player->GetNode().EulerAngles().y, facing) << "the right thumb turned the player";

  // Lift both; the right thumb then holds fire.
  script.At(Next()).TouchUp(0, stick + Vector2{0, 100}).TouchUp(1, {1080, 300});
  world.RunFrames(2);
  PlayerWeapon* rifle = player->CurrentWeaponBehaviour();
  ASSERT_NE(rifle, nullptr);
  // Read after the walk and just before firing, so only the held button can account for the
  // difference.
  const int loaded = rifle->BulletsInMag;
  const Vector2 fire = CentreOf("Fire");
  script.At(Next()).TouchDown(2, fire);
  Seconds(0.5f);
  script.At(Next()).TouchUp(2, fire);
  world.RunFrames(2);
  // At least two rounds must be gone, since a single shot would also pass if holding the button
  // did not repeat.
  EXPECT_LT(rifle->BulletsInMag, loaded - 1) << "held fire shoots every time the rifle allows";
  EXPECT_EQ(InputController::VerticalMovement, 0);
}

}  // namespace
