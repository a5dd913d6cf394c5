/*
 * Plays scripted keyboard and mouse input into the desktop controls, frame by frame, and checks
 * the requests, look values and cursor state that result. A test creates the component, schedules
 * input by frame number, steps the world, then reads the event journal, the slot recorder or the
 * static InputController values. Pause and weapon choice are covered as modes that silence the
 * other bindings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/DesktopInput.h"
#include "game/input/InputController.h"
#include "support/EventJournal.h"

using namespace Brakka;
using Engine::Key;
using Vessik::Core::Event;
using Vessik::Core::Events;

namespace {

// Swap and drop requests carry a slot number that the journal of names would lose, so they are
// caught here.
struct SlotRecorder {
  std::vector<int> swaps, drops;
  void Swap(int i) { swaps.push_back(i); }
  void Drop(int i) { drops.push_back(i); }
};

struct Desktop : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  TestSupport::EventJournal journal{{&Events::JumpRequested, &Events::CrouchRequested, &Events::FireRequested,
                                     &Events::ReloadRequested, &Events::AimActivateRequested,
                                     &Events::WeaponChooseStartRequest, &Events::WeaponChooseFinishRequest,
                                     &Events::UseVehicleRequested, &Events::GrenadeStartThrowRequest,
                                     &Events::GrenadeFinishThrowRequest, &Events::GamePauseRequested}};
  SlotRecorder slots;
  DesktopInput* desktop = nullptr;

  void SetUp() override {
    input.SetSource(&script);
    // Static state outlives a world, so a pause or a held movement from an earlier test must be
    // cleared first.
    GameManager::IsGamePaused = false;
    InputController::Reset();
    Events::SwapWeaponRequested += Event<int>::Listener::Of<&SlotRecorder::Swap>(&slots);
    Events::DropWeaponRequested += Event<int>::Listener::Of<&SlotRecorder::Drop>(&slots);
  }
  // The recorder and the script are members of the fixture, while the events are static and the
  // world outlives the script, being declared before it. Both ties must be cut here or they would
  // dangle.
  void TearDown() override {
    Events::SwapWeaponRequested -= Event<int>::Listener::Of<&SlotRecorder::Swap>(&slots);
    Events::DropWeaponRequested -= Event<int>::Listener::Of<&SlotRecorder::Drop>(&slots);
    input.SetSource(nullptr);
  }
  // Called by each test, not by SetUp, so that cursor handling can be chosen before the component
  // is used.
  void Create(bool lockCursor = true) {
    desktop = &world.ActiveScene().CreateNode("Input").AddComponent<DesktopInput>(
        [&](DesktopInput& d) { d.isCursorLocked = lockCursor; });
  }
  // Input is scheduled by frame number, and the earliest frame that can still receive it is the
  // one after the current count.
  uint64_t Next() const { return world.Time().frameCount + 1; }
};

TEST_F(Desktop, EachBindingRaisesItsRequestOnTheFrameTheKeyGoesDown) {
  struct Case { Key key; const char* event; } cases[] = {
      {Key::Space, "JumpRequested"},     {Key::C, "CrouchRequested"},
      {Key::R, "ReloadRequested"},       {Key::F, "UseVehicleRequested"},
      {Key::G, "GrenadeStartThrowRequest"}, {Key::Escape, "GamePauseRequested"},
  };
  Create();
  for (auto c : cases) {
    SCOPED_TRACE(c.event);
    journal.names.clear();
    script.At(Next()).Press(c.key);
    // The three frames run next are the press and two held ones; the release plays in the single
    // step after the check. For G that release may raise a finish request, which the clear at the
    // top of the next round drops.
    script.At(Next() + 3).Release(c.key);
    world.RunFrames(3);
    EXPECT_EQ(journal.names, std::vector<std::string>{c.event});  // held frames raise nothing more
    world.Step(1.0f / 60);
  }
}

TEST_F(Desktop, MouseFiresEveryHeldFrameAndAimsOnThePress) {
  Create();
  script.At(Next()).MouseDown(Engine::MouseButton::Left).MouseDown(Engine::MouseButton::Right);
  world.RunFrames(3);
  // Firing repeats on every held frame, so three frames give three requests, while aiming answers
  // the press alone.
  EXPECT_EQ(journal.CountOf("FireRequested"), 3);
  EXPECT_EQ(journal.CountOf("AimActivateRequested"), 1);
}

TEST_F(Desktop, DigitKeysRequestTheSlotBeforeThem) {
  Create();
  script.At(Next()).Press(Key::Digit3).Press(Key::Digit1).Press(Key::Digit0);
  world.Step(1.0f / 60);
  // Digit 3 asks for slot 2, 1 for slot 0, and 0 for -1. The order is that of the bindings, not of
  // the presses.
  EXPECT_EQ(slots.swaps, (std::vector<int>{-1, 0, 2}));  // in list order, all in one frame
}

TEST_F(Desktop, GrenadePressAndReleaseInOneFrameOnlyStarts) {
  Create();
  script.At(Next()).Press(Key::G).Release(Key::G);
  world.Step(1.0f / 60);
  EXPECT_EQ(journal.names, std::vector<std::string>{"GrenadeStartThrowRequest"});
  world.Step(1.0f / 60);
  // The release isn't remembered for the next frame either, so a start request may come without a
  // finish.
  EXPECT_EQ(journal.CountOf("GrenadeFinishThrowRequest"), 0);
}

TEST_F(Desktop, PausedGameZeroesTheLookAndReadsNoKey) {
  Create();
  // A value set beforehand shows that pausing zeroes the look but leaves movement alone.
  InputController::VerticalMovement = 0.5f;
  GameManager::IsGamePaused = true;
  script.At(Next()).MouseBy({40, 20}).Press(Key::Escape).Press(Key::Space);
  world.Step(1.0f / 60);
  EXPECT_EQ(InputController::HorizontalRotation, 0);
  EXPECT_EQ(InputController::VerticalRotation, 0);
  EXPECT_EQ(InputController::VerticalMovement, 0.5f);  // movement keeps its last value
  EXPECT_TRUE(journal.names.empty());                   // the pause key does not resume
}

TEST_F(Desktop, MouseLookIsScaledBySensitivity) {
  Create();
  script.At(Next()).MouseBy({10, -5});
  world.Step(1.0f / 60);
  float x = input.GetAxis("Mouse X"), y = input.GetAxis("Mouse Y");
  // Without this, a mouse that produced no axis value would pass the scaled comparisons as 0 = 0.
  EXPECT_NE(x, 0);
  EXPECT_FLOAT_EQ(InputController::HorizontalRotation, x * 4);
  EXPECT_FLOAT_EQ(InputController::VerticalRotation, y * 4);
}

TEST_F(Desktop, ChoosingAWeaponFreesTheCursorAndBlocksTheRest) {
  Create(/*lockCursor=*/false);
  EXPECT_FALSE(input.IsCursorLocked());
  script.At(Next()).Press(Key::P);
  // Arrives while P is still held from the frame before, so neither the click, the look nor the
  // jump may get through.
  script.At(Next() + 1).MouseDown().MouseBy({30, 0}).Press(Key::Space);
  world.RunFrames(2);
  EXPECT_TRUE(desktop->isWeaponChoose);
  EXPECT_FALSE(input.IsCursorLocked());
  EXPECT_EQ(InputController::HorizontalRotation, 0);
  EXPECT_EQ(journal.names, std::vector<std::string>{"WeaponChooseStartRequest"});
  script.At(Next()).Release(Key::P);
  world.Step(1.0f / 60);
  EXPECT_FALSE(desktop->isWeaponChoose);
  EXPECT_TRUE(input.IsCursorLocked());  // even though this object does not manage the cursor
  EXPECT_EQ(journal.CountOf("WeaponChooseFinishRequest"), 1);
}

TEST_F(Desktop, CursorFollowsPauseResumeAndDeath) {
  Create();
  EXPECT_TRUE(input.IsCursorLocked());
  EXPECT_FALSE(input.IsCursorVisible());
  Events::GamePaused.Call();
  // No frame is stepped in this test: the cursor has to change inside the event call itself.
  EXPECT_FALSE(input.IsCursorLocked());
  Events::GameResumed.Call();
  EXPECT_TRUE(input.IsCursorLocked());
  Events::PlayerDied.Call();
  EXPECT_FALSE(input.IsCursorLocked());
  EXPECT_TRUE(input.IsCursorVisible());
}

TEST_F(Desktop, DropNeedsAPlayerToDropFrom) {
  Create();
  script.At(Next()).Press(Key::K);
  world.Step(1.0f / 60);
  // The scene holds only the input node, and without a player the drop key raises nothing, unlike
  // the digit keys, which ask for a swap regardless.
  EXPECT_TRUE(slots.drops.empty());
}

}  // namespace
