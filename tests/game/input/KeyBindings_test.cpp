/*
 * Exercises the rebindable keys from name lookup to a running world. The first tests work on
 * KeyBindings values in memory, the StoredBindings ones send them through a preferences file of
 * their own, and the BoundControls ones save to the global store and then create components that
 * take their keys from it. Order matters in that last group: a component shows the saved values as
 * soon as it is added, so saving has to come first. The global store and the static input state
 * are shared between tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/gamestate/SaveLoad.h"
#include "game/input/DesktopInput.h"
#include "game/input/GamepadInput.h"
#include "game/input/InputController.h"
#include "game/input/KeyBindings.h"
#include "game/match/LootKeys.h"
#include "support/EventJournal.h"
#include "support/ScratchPreferences.h"
#include "support/TempDir.h"

using namespace Brakka;
using Engine::Key;
using Engine::LogLevel;
using Outcome = RebindResult::Outcome;

// Everything in this executable that makes a DesktopInput reads the game's store: a scratch one.
const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("input"));

namespace {

// Reading through stream buffer iterators keeps blanks and line breaks, which the searches for
// exact JSON text need. A file that cannot be opened gives an empty string, so those searches then
// fail.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
  // KeyCount is an exclusive bound and value 0 is left out, so a key added below KeyCount is
  // covered without a change here.
  for (int i = 1; i < Engine::KeyCount; ++i) {
    const auto k = static_cast<Key>(i);
    EXPECT_EQ(Engine::KeyFromName(Engine::KeyName(k)), k) << Engine::KeyName(k);
  }
  EXPECT_EQ(Engine::KeyFromName("leftshift"), Key::LeftShift);
  // A lookup answers None for whatever it does not know. "Space " shows that trailing blanks are
  // not trimmed, and "Shift" that part of a name such as LeftShift is not enough.
  for (const char* bad : {"", "None", "Shift", "5", "Space "}) EXPECT_EQ(Engine::KeyFromName(bad), Key::None) << bad;
}

TEST(KeyBindings, DefaultsAreTheFieldDefaultsAndShareOnlyAcrossContexts) {
  const KeyBindings d = KeyBindings::Defaults();
  EXPECT_TRUE(d.IsConsistent());
  EXPECT_EQ(d.Get(KeyAction::Jump), Key::Space);
  EXPECT_EQ(d.Get(KeyAction::CarBrake), Key::Space);  // jump on foot, brake in a car
  EXPECT_EQ(d.Get(KeyAction::Run), Key::LeftShift);
  EXPECT_EQ(d.Get(KeyAction::FreeCursor), Key::LeftAlt);
  // Ties the weapon keys to the desktop input's own list, so changing one set of defaults without
  // the other fails here.
  EXPECT_EQ(d.WeaponKeys(), DesktopInput::DefaultSwapKeys());
}

// One table of rebinds from the defaults: the outcome, the line for the screen and the keys afterwards.
TEST(KeyBindings, RebindTable) {
  // Swapping hands the action's old key to whoever held the new one. UseVehicle going from F to
  // Space pushes both Jump and CarBrake to F, which they may share because one is used on foot and
  // the other in a car. CarBrake asking for F is refused: UseVehicle would have to take Space,
  // where Jump already sits.
  struct Case {
    const char* what;
    KeyAction action;
    Key key;
    Outcome outcome;
    const char* message;
    // Often not the action being rebound: a swap is proved by the key the other action ends up
    // with, and the Reload row by CarBrake keeping Space.
    KeyAction checked;  // an action whose key is checked afterwards
    Key checkedKey;
  } cases[] = {
      {"a free key", KeyAction::Jump, Key::J, Outcome::Bound, "Jump is now on J", KeyAction::Jump, Key::J},
      {"its own key", KeyAction::Jump, Key::Space, Outcome::Unchanged, "Jump stays on Space", KeyAction::Jump,
       Key::Space},
      {"another on-foot action's key swaps", KeyAction::Jump, Key::C, Outcome::Swapped,
       "C was Crouch's key: it moves to Space", KeyAction::Crouch, Key::Space},
      {"a car-only key is free on foot", KeyAction::Reload, Key::Space, Outcome::Swapped,
       "Space was Jump's key: it moves to R", KeyAction::CarBrake, Key::Space},
      {"a key shared by two contexts swaps with both", KeyAction::UseVehicle, Key::Space, Outcome::Swapped,
       "Space was Jump and Car brake (hold)'s key: they move to F", KeyAction::CarBrake, Key::F},
      {"a swap that would clash is refused", KeyAction::CarBrake, Key::F, Outcome::Refused,
       "F is Get in / out of a car's key, and moving it to Space would clash with Jump: choose another key",
       KeyAction::UseVehicle, Key::F},
      {"no key", KeyAction::Pause, Key::None, Outcome::Refused, "That key cannot be bound", KeyAction::Pause,
       Key::Escape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from fresh defaults, so rows can be added or reordered without affecting one
    // another.
    KeyBindings b = KeyBindings::Defaults();
    const RebindResult r = b.Rebind(c.action, c.key);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(b.Get(c.checked), c.checkedKey);
    EXPECT_TRUE(b.IsConsistent());
    if (c.outcome == Outcome::Refused) {
      // A refusal must leave the whole set as it was, not just the checked action.
      EXPECT_EQ(b.keys, KeyBindings::Defaults().keys);
    }
  }
}

struct StoredBindings : testing::Test {
  TestSupport::TempDir dir{"bindings"};
  // Initialised from dir, so it has to stay declared after it.
  std::filesystem::path file = dir.Path() / "preferences.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before a store
  // opens the file.
  void Write(const std::string& json) { std::ofstream(file) << json; }
};

TEST_F(StoredBindings, SavedKeysAreNamesAndComeBackAfterARestart) {
  {
    // The inner block ends the life of this store and its bindings, so everything checked below
    // comes from the file and not from memory.
    Engine::Preferences store(file);
    KeyBindings b = KeyBindings::Defaults();
    b.Rebind(KeyAction::Run, Key::RightShift);
    b.Rebind(KeyAction::Jump, Key::C);  // swaps with crouch
    ASSERT_TRUE(b.Save(store));
  }
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find("\"Key.Run\": \"RightShift\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Key.Crouch\": \"Space\""), std::string::npos) << text;
  Engine::Preferences reopened(file);
  const KeyBindings b = KeyBindings::Load(reopened);
  EXPECT_EQ(b.Get(KeyAction::Run), Key::RightShift);
  EXPECT_EQ(b.Get(KeyAction::Jump), Key::C);
  EXPECT_EQ(b.Get(KeyAction::Crouch), Key::Space);

  // Restoring both returns the defaults and changes the file. The store opened next finds no
  // Key.Run entry at all, rather than one holding LeftShift.
  EXPECT_EQ(KeyBindings::RestoreDefaults(reopened).keys, KeyBindings::Defaults().keys);
  Engine::Preferences afterRestore(file);
  EXPECT_FALSE(afterRestore.HasKey("Key.Run"));
  EXPECT_EQ(KeyBindings::Load(afterRestore).keys, KeyBindings::Defaults().keys);
}

TEST_F(StoredBindings, DamagedEntriesFallBackOneByOneWithALine) {
  // Every entry tests a different path: a number, an unknown name, a lower-case name, an empty
  // name, a good name, and a good name whose key Reload has already taken.
  Write(R"({"Key.Jump": 44, "Key.Crouch": "Banana", "Key.Reload": "t", "Key.Run": "", "Key.Pause": "Delete",
           "Key.Grenade": "T", "Weapon": "Rifle"})");
  // Created before the store and the load, so that warnings from either are captured.
  Engine::LogCapture log;
  Engine::Preferences store(file);
  const KeyBindings b = KeyBindings::Load(store);
  EXPECT_EQ(b.Get(KeyAction::Jump), Key::Space);
  EXPECT_EQ(b.Get(KeyAction::Crouch), Key::C);
  EXPECT_EQ(b.Get(KeyAction::Run), Key::LeftShift);
  EXPECT_EQ(b.Get(KeyAction::Reload), Key::T);     // names are read without regard to case
  EXPECT_EQ(b.Get(KeyAction::Grenade), Key::G);    // T is reload's now: the later entry gives way
  EXPECT_EQ(b.Get(KeyAction::Pause), Key::Delete);  // the good entries stand
  // The exact count of one means that a damaged entry is reported once, with its stored key, its
  // value and the key it falls back to.
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "KeyBindings: \"Key.Jump\" holds a number, not a key name; Jump falls back to Space"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "KeyBindings: \"Key.Crouch\" holds \"Banana\", which names no key; Crouch falls back to C"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "KeyBindings: \"Key.Run\" holds \"\", which names no key; Run (hold) falls back to LeftShift"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "KeyBindings: \"Key.Grenade\" puts Grenade (hold, release) on T, which is already Reload's; "
                      "Grenade (hold, release) falls back to G"),
            1);
  EXPECT_TRUE(b.IsConsistent());
}

TEST_F(StoredBindings, AWhollyDamagedFileGivesTheDefaults) {
  Write("{\"Key.Jump\": \"J\", ");  // cut off mid-write by something other than the game
  Engine::LogCapture log;
  Engine::Preferences store(file);
  // Nothing is salvaged from a file that does not parse: the readable part put Jump on J, yet Jump
  // is back on its default.
  EXPECT_EQ(KeyBindings::Load(store).keys, KeyBindings::Defaults().keys);
  EXPECT_GE(log.CountAt(LogLevel::Error), 1);  // the store says it set the file aside
}

// The saved keys are what a new match's DesktopInput and LootKeys use.
struct BoundControls : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  // A reference into world, so world must be declared first.
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  TestSupport::EventJournal journal{{&Vessik::Core::Events::JumpRequested, &Vessik::Core::Events::CrouchRequested}};

  void SetUp() override {
    input.SetSource(&script);
    // The pause flag and the input values are static and would otherwise carry over from an
    // earlier test in the same executable.
    GameManager::IsGamePaused = false;
    InputController::Reset();
  }
  void TearDown() override {
    // The world holds a pointer to script, which is destroyed before it, so the source is detached
    // first.
    input.SetSource(nullptr);
    // These tests write to the store that the whole executable shares, so saved keys and look
    // speed are removed again.
    KeyBindings::RestoreDefaults(Engine::Preferences::Global());
    Engine::Preferences::Global().DeleteKey(SaveLoad::GamepadLookSensitivityKey);
  }
  // The number of the frame that the next RunFrames call plays first; events scripted for it
  // arrive there.
  uint64_t Next() const { return world.Time().frameCount + 1; }
};

TEST_F(BoundControls, ANewMatchUsesTheSavedKeysForActionsAndMovement) {
  KeyBindings b = KeyBindings::Defaults();
  b.Rebind(KeyAction::Jump, Key::C);  // crouch moves to Space
  b.Rebind(KeyAction::MoveForward, Key::I);
  b.Rebind(KeyAction::LootTake, Key::T);
  ASSERT_TRUE(b.Save(Engine::Preferences::Global()));

  auto& desktop = world.ActiveScene().CreateNode("Input").AddComponent<DesktopInput>(
      [](DesktopInput& d) { d.isCursorLocked = false; });
  EXPECT_EQ(desktop.jumpKeyCode, Key::C);
  EXPECT_EQ(world.ActiveScene().CreateNode("Loot").AddComponent<LootKeys>().takeKeyCode, Key::T);

  script.At(Next()).Press(Key::C).Press(Key::I);
  world.RunFrames(30);
  // Comparing the whole list also proves that C no longer crouches.
  EXPECT_EQ(journal.names, std::vector<std::string>{"JumpRequested"});
  EXPECT_GT(InputController::VerticalMovement, 0.9f);  // I walks forward now
  // C stays held from before. The journal is not cleared either, which is why the crouch is
  // counted instead of comparing the list.
  script.At(Next()).Release(Key::I).Press(Key::W).Press(Key::Space);
  world.RunFrames(30);
  EXPECT_EQ(journal.CountOf("CrouchRequested"), 1);
  EXPECT_NEAR(InputController::VerticalMovement, 0, 1e-6);  // W walks no more
}

TEST_F(BoundControls, ANewMatchsGamepadLooksAtTheSavedSpeedKeptInRange) {
  EXPECT_EQ(world.ActiveScene().CreateNode("Pad").AddComponent<GamepadInput>().lookSensitivity,
            SaveLoad::DefaultGamepadLookSensitivity);
  SaveLoad::SetGamepadLookSensitivity(240);
  // A new pad is added after the change because this checks the speed a pad starts with.
  EXPECT_EQ(world.ActiveScene().CreateNode("Pad").AddComponent<GamepadInput>().lookSensitivity, 240);
  // Writes the raw entry past the setter, so the limit has to be applied when the value is read.
  Engine::Preferences::Global().SetFloat(SaveLoad::GamepadLookSensitivityKey, 1e6f);  // a hand edit
  EXPECT_EQ(SaveLoad::GamepadLookSensitivity(), SaveLoad::MaxGamepadLookSensitivity);
}

}  // namespace
