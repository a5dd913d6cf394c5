// The menu as a player sees it, drawn for real in a window (under Xvfb when there
// is no display): the title and the location choice, at a desktop and at a
// phone-shaped size. Set BRAKKA_MENU_SHOTS_DIR to keep the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/PngImage.h"
#include "game/framework/Events.h"
#include "game/scenes/ArenaScene.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/WeaponChoose.h"
#include "support/TempDir.h"
#include "support/TestDisplay.h"

using namespace Brakka;
using namespace Engine;

namespace {

class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("menu-screens");
    const std::string file = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file.c_str(), 1);
  }

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
};
const auto* const g_env = testing::AddGlobalTestEnvironment(new ScratchPreferences);

/// The start-up initialisers run once per process, so only the first program run
/// of this test has the application object that announces the loaded scene: the
/// later runs get the announcement from here.
class AnnounceLoad : public Behaviour {
 protected:
  void OnStart() override {
    if (!GetWorld().Find("ApplicationManager")) Vessik::Core::Events::SceneLoaded.Call();
  }
};

/// Walks from the title to the location choice as the play buttons do.
class ToLocationChoice : public Behaviour {
 protected:
  void OnFrame() override {
    const uint64_t frame = GetWorld().Time().frameCount;
    Scene& scene = GetNode().GetScene();
    if (frame == 5)
      if (auto menus = scene.FindComponents<UI::Menu::Menu>(true); !menus.empty()) menus[0]->OnPlay();
    if (frame == 10)
      if (auto w = scene.FindComponents<UI::Menu::WeaponChoose>(true); !w.empty()) w[0]->OnPlay();
  }
};

struct Shot {
  RgbaImage image;
  /// Share of the pixels in a box (fractions of the picture, from the top-left) that pass `test`.
  template <class Test>
  float Share(float x0, float y0, float x1, float y1, Test test) const {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); y += 2)
      for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); x += 2) {
        hit += test(image.PixelAt(x, y));
        ++all;
      }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
  }
};

bool White(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.8f; }
bool Orange(Color c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f; }

class MenuScreens : public testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  }

  /// Runs the menu windowed for `frames` frames and reads the last one.
  bool Take(const std::string& name, bool toLocations, Shot& shot) {
    const char* keep = std::getenv("BRAKKA_MENU_SHOTS_DIR");
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : dir_.Path();
    ProgramOptions o;
    o.scene = 0;
    o.frames = 60;
    o.width = GetParam().first;
    o.height = GetParam().second;
    o.mute = true;
    o.screenshot = (folder / (name + "-" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png")).string();
    std::vector<SceneEntry> scenes{{"Menu",
                                    [toLocations](Scene& s) {
                                      s.GetWorld().Notices().OverrideReachability(true);
                                      Scenes::BuildMenu(s);
                                      s.CreateNode("Announce").AddComponent<AnnounceLoad>();
                                      if (toLocations) s.CreateNode("Walk").AddComponent<ToLocationChoice>();
                                    }},
                                   {"Arena", &Scenes::BuildArena}};
    LogCapture log;
    std::ostringstream out;
    const int code = RunProgram(o, std::move(scenes), out);
    if (log.CountContaining(LogLevel::Info, "running headless") > 0) return false;
    TestSupport::TestDisplay::KeepGlDriverLoaded();
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
    std::string error;
    EXPECT_TRUE(ReadPng(o.screenshot, shot.image, error)) << error;
    return !shot.image.Empty();
  }

  TestSupport::TempDir dir_{"menu-shots"};
};

TEST_P(MenuScreens, TheTitleHasItsNameAndItsButtons) {
  Shot shot;
  if (!Take("title", false, shot)) GTEST_SKIP() << "no window could open here";
  const float h = static_cast<float>(shot.image.height), w = static_cast<float>(shot.image.width);
  // The title's column is laid out in units of the height: 560 of 720 wide.
  const float column = 560.0f / 720.0f * h / w;
  EXPECT_GT(shot.Share(0, 0.08f, column, 0.24f, White), 0.15f) << "the big white name";
  EXPECT_GT(shot.Share(0.07f * h / w, 0.43f, column * 0.8f, 0.53f, Orange), 0.6f) << "the orange play button";
  EXPECT_LT(shot.Share(column, 0, 1, 0.25f, White), 0.02f) << "the view beside it";
}

TEST_P(MenuScreens, TheLocationChoiceShowsTheFirstLocation) {
  Shot shot;
  if (!Take("locations", true, shot)) GTEST_SKIP() << "no window could open here";
  const Color card = Scenes::MenuLocations().front().imageColor;
  auto cardColor = [card](Color c) { return std::fabs(c.r - card.r) < 0.05f && std::fabs(c.g - card.g) < 0.05f; };
  EXPECT_GT(shot.Share(0.45f, 0.3f, 0.55f, 0.4f, cardColor), 0.8f) << "the first location's card in the middle";
  EXPECT_GT(shot.Share(0.3f, 0.06f, 0.7f, 0.14f, White), 0.08f) << "the heading";
  EXPECT_LT(shot.Share(0, 0.08f, 0.3f, 0.24f, White), 0.02f) << "the title screen is gone";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreens, testing::Values(std::pair{640, 360}, std::pair{780, 360}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
