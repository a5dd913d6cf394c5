/*
 * Checks the defaults, the reading rules and the immediate saving of the player's stored choices.
 * An environment redirects the process-wide store to a temporary file before the first test, and
 * each test then goes through SaveLoad, the store, or both.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/prefs/Preferences.h"
#include "game/gamestate/SaveLoad.h"
#include "support/TempDir.h"

using namespace Brakka;

namespace {

// The game's store is made once per process: point it at a scratch file before
// anything asks for it, so that no test touches a player's own settings.
class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("saveload");
    file_ = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file_.c_str(), 1);
  }
  // Static, so that a test can open the same file without holding the environment object.
  static inline std::string file_;

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
};
// Registered during static initialisation, ahead of the test run; GoogleTest takes ownership and
// deletes it.
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

TEST(SaveLoadTest, FirstLaunchGivesTheDefaults) {
  // The store is shared by all tests in the process, so values left by another would hide the
  // defaults.
  Engine::Preferences::Global().DeleteAll();
  EXPECT_EQ(SaveLoad::WeaponTag(), "");
  EXPECT_EQ(SaveLoad::TouchpadSensitivity(), 30.0f);
  EXPECT_EQ(SaveLoad::TouchpadAimingSensitivity(), 14.0f);
  EXPECT_FALSE(SaveLoad::IsAutoShoot());
}

TEST(SaveLoadTest, AutoShootIsTrueOnlyForOne) {
  struct Case { int stored; bool reads; } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto c : cases) {
    Engine::Preferences::Global().SetInt(SaveLoad::IsAutoShootKey, c.stored);
    EXPECT_EQ(SaveLoad::IsAutoShoot(), c.reads) << "stored " << c.stored;
  }
  // A float 1 under the same key doesn't count as the integer 1, so it reads as off.
  Engine::Preferences::Global().SetFloat(SaveLoad::IsAutoShootKey, 1.0f);  // another type
  EXPECT_FALSE(SaveLoad::IsAutoShoot());
  SaveLoad::SetIsAutoShoot(true);
  EXPECT_EQ(Engine::Preferences::Global().GetInt(SaveLoad::IsAutoShootKey), 1);
  SaveLoad::SetIsAutoShoot(false);
  // The fallback 7 tells a stored 0 from a missing key.
  EXPECT_EQ(Engine::Preferences::Global().GetInt(SaveLoad::IsAutoShootKey, 7), 0);
}

TEST(SaveLoadTest, ChoicesAreOnDiskAtOnceForTheNextRun) {
  SaveLoad::SetWeaponTag("AK");
  SaveLoad::SetTouchpadSensitivity(42.5f);
  SaveLoad::SetTouchpadAimingSensitivity(9);
  SaveLoad::SetIsAutoShoot(true);
  // A second store reads the file while the first is still open, so each setter must already have
  // written its value.
  Engine::Preferences nextRun(ScratchPreferences::file_);
  EXPECT_EQ(nextRun.GetString(SaveLoad::WeaponTagKey), "AK");
  EXPECT_EQ(nextRun.GetFloat(SaveLoad::TouchpadSensitivityKey), 42.5f);
  EXPECT_EQ(nextRun.GetFloat(SaveLoad::TouchpadAimingSensitivityKey), 9.0f);
  EXPECT_EQ(nextRun.GetInt(SaveLoad::IsAutoShootKey), 1);
}

}  // namespace
