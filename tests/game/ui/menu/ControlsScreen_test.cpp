// The controls screen as a player uses it: reached from the settings, a key
// rebound by pressing it, a clash swapped, a wait cancelled, the defaults brought
// back and the gamepad look speed changed, each stored at once.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "game/gamestate/SaveLoad.h"
#include "game/input/KeyBindings.h"
#include "game/ui/menu/Controls.h"
#include "game/ui/menu/Settings.h"
#include "MenuFixture.h"

using namespace Brakka;
using namespace Brakka::UI::Menu;
using Engine::Key;

namespace {

// The scratch preference file is set for this executable in MenuFlow_test.cpp.
struct ControlsScreen : MenuTest::MenuScene {
  Controls* controls = nullptr;
  void Open() {
    Press(Way::Key, "S", Key::S);
    Frames(30);
    for (int i = 0; i < Settings::ControlsRow; ++i) Press(Way::Key, "Down", Key::Down);
    Press(Way::Key, "Enter", Key::Return);
    Frames(50);
    controls = Node("MenuCanvas/Controls").GetComponent<Controls>();
  }
  std::string Message() const { return controls->messageText->text; }
  std::string OnDisk(const char* key) {
    Engine::Preferences file(MenuTest::ScratchPreferences::file);
    return file.GetString(key, "(none)");
  }
};

TEST_F(ControlsScreen, RebindSwapCancelRestoreAndPadSpeed) {
  Open();
  ASSERT_TRUE(Shown("Controls"));
  EXPECT_FALSE(Shown("Settings"));

  // Down to Jump (the list scrolls to keep it in sight), Enter, then J.
  for (int i = 0; i < static_cast<int>(KeyAction::Jump); ++i) Press(Way::Key, "Down", Key::Down);
  EXPECT_EQ(controls->rowNames.back()->text, "Jump");
  Press(Way::Key, "Enter", Key::Return);
  EXPECT_EQ(controls->Listening(), static_cast<int>(KeyAction::Jump));
  EXPECT_EQ(controls->rowKeys.back()->text, "press a key");
  Press(Way::Key, "J", Key::J);
  EXPECT_EQ(Message(), "Jump is now on J");
  EXPECT_EQ(OnDisk("Key.Jump"), "J");

  // Crouch's key: the two swap.
  Press(Way::Key, "Enter", Key::Return);
  Press(Way::Key, "C", Key::C);
  EXPECT_EQ(Message(), "C was Crouch's key: it moves to J");
  EXPECT_EQ(OnDisk("Key.Jump"), "C");
  EXPECT_EQ(OnDisk("Key.Crouch"), "J");

  // Escape gives up the wait and stays on the screen.
  Press(Way::Key, "Enter", Key::Return);
  Press(Way::Key, "Escape", Key::Escape);
  EXPECT_EQ(Message(), "Jump is unchanged");
  EXPECT_TRUE(Shown("Controls"));
  EXPECT_EQ(controls->Bindings().Get(KeyAction::Jump), Key::C);

  // A click on a row's key waits for that row's action; the click's own frame is not the answer.
  const int first = controls->firstVisible;
  Press(Way::Mouse, "MenuCanvas/Controls/Panel/Row/Key");
  EXPECT_EQ(controls->Listening(), first);
  Press(Way::Key, "F6", Key::F6);
  EXPECT_EQ(controls->Bindings().Get(static_cast<KeyAction>(first)), Key::F6);

  Press(Way::Mouse, "MenuCanvas/Controls/Panel/RestoreRow/Restore");
  EXPECT_EQ(Message(), "Every key is back to its default");
  EXPECT_EQ(controls->Bindings().keys, KeyBindings::Defaults().keys);
  EXPECT_EQ(OnDisk("Key.Jump"), "(none)");

  // The look-speed row sits above "restore defaults" and "back": Up from the clicked row wraps round to them.
  EXPECT_EQ(controls->focusedRow, first);
  for (int i = 0; i < first + 3; ++i) Press(Way::Key, "Up", Key::Up);
  EXPECT_EQ(controls->focusedRow, Controls::PadLookRow);
  Press(Way::Key, "Right", Key::Right);
  EXPECT_GT(SaveLoad::GamepadLookSensitivity(), SaveLoad::DefaultGamepadLookSensitivity);

  Press(Way::Key, "Escape", Key::Escape);
  Frames(1);
  EXPECT_TRUE(Shown("Settings"));
  EXPECT_FALSE(Shown("Controls"));
}

}  // namespace
