// The program loop: headless runs that repeat, the fall-back when there is no
// display, and a windowed run with a screenshot (under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PngImage.h"
#include "support/TestDisplay.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/scenes/BuildList.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace Brakka;
using namespace Engine;

namespace {

using TestSupport::ScopedEnv;

struct RunResult {
  int code = -1;
  std::string out;
};

RunResult RunWith(const ProgramOptions& o, std::vector<SceneEntry> scenes = Scenes::BuildList()) {
  std::ostringstream out;
  RunResult r;
  r.code = RunProgram(o, std::move(scenes), out);
  r.out = out.str();
  return r;
}

TEST(ProgramRun, HeadlessRunsFixedFramesAndSaysSo) {
  ProgramOptions o;
  o.headless = true;
  o.frames = 90;
  LogCapture log;
  const RunResult r = RunWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 90 frames, 1.50 simulated seconds\nmatch: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nmatch state "), std::string::npos) << r.out;
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "audio is silent"), 1) << "headless runs make no sound";
}

TEST(ProgramRun, TheSeedMakesHeadlessRunsRepeat) {
  // A scene that draws from the shared sequence while it is built and every frame.
  std::vector<float> drawn;
  auto scenes = [&] {
    return std::vector<SceneEntry>{{"Dice", [&](Scene&) {
                                      for (int i = 0; i < 4; ++i) drawn.push_back(Random::Range(0, 100));
                                    }}};
  };
  auto run = [&](uint32_t seed) {
    drawn.clear();
    ProgramOptions o;
    o.headless = true;
    o.frames = 2;
    o.scene = 0;
    o.seed = seed;
    LogCapture quiet;
    RunWith(o, scenes());
    return drawn;
  };
  const std::vector<float> first = run(7);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST(ProgramRun, WithoutADisplayItFallsBackToHeadless) {
  ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
      driver("SDL_VIDEODRIVER", std::nullopt);
  TestSupport::TempDir dir("program");
  ProgramOptions o;
  o.frames = 3;
  o.screenshot = (dir.Path() / "shot.png").string();
  LogCapture log;
  const RunResult r = RunWith(o);
  EXPECT_EQ(r.out.rfind("brakka: ran 3 frames, 0.05 simulated seconds\n", 0), 0u) << r.out;
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "no window (no display"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "running headless"), 1);
  EXPECT_EQ(r.code, 1) << "the screenshot asked for could not be made";
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no screenshot"), 1);
  EXPECT_FALSE(std::filesystem::exists(o.screenshot));
}

TEST(ProgramRun, WindowedRunEndsWithAScreenshotOfTheScene) {
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  TestSupport::TempDir dir("program");
  ProgramOptions o;
  o.frames = 3;
  o.width = 320;
  o.height = 200;
  o.mute = true;
  o.screenshot = (dir.Path() / "shot.png").string();
  LogCapture log;
  const RunResult r = RunWith(o);
  if (log.CountContaining(LogLevel::Info, "running headless") > 0) GTEST_SKIP() << "no window could open here";
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 3 frames, ", 0), 0u) << r.out;
  RgbaImage image;
  std::string error;
  ASSERT_TRUE(ReadPng(o.screenshot, image, error)) << error;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  // The arena as a player sees it: sky across the top, the yard's floor across the
  // bottom, and the green health bar in the bottom-left corner.
  int sky = 0, floor = 0, bar = 0, sampled = 0;
  for (int x = 0; x < 320; x += 8) {
    for (int y = 0; y < 40; y += 4) {
      const Color c = image.PixelAt(x, y);
      sky += c.b > c.r + 0.1f && c.b > c.g;
    }
    for (int y = 170; y < 200; y += 4) {
      if (x > 100 && x < 220) continue;  // the player stands in the middle
      const Color c = image.PixelAt(x, y);
      floor += c.g > c.b && c.g > c.r;
      ++sampled;
    }
  }
  EXPECT_GT(sky, 40 * 10 * 9 / 10) << "sky at the top";
  EXPECT_GT(floor, sampled * 8 / 10) << "floor at the bottom";
  for (int y = 160; y < 200; ++y)
    for (int x = 0; x < 120; ++x) {
      const Color c = image.PixelAt(x, y);
      bar += c.g > 0.75f && c.r < 0.5f && c.b < 0.5f;
    }
  EXPECT_GT(bar, 50) << "the health bar";
}

TEST(ProgramScenes, TheArenaHasThePlayerBehindItsCameraAndEnemiesAround) {
  const std::vector<SceneEntry> list = Scenes::BuildList();
  ASSERT_GE(list.size(), 2u) << "the menu and the arena come first";
  EXPECT_EQ(list[0].name, "Menu");
  EXPECT_EQ(list[1].name, "Arena");

  World world;
  LogCapture log;
  world.Scenes().SetBuildList(list);
  world.Scenes().LoadScene(1);
  world.RunFrames(5);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Node* player = world.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const Vector3 seen = camera->WorldToViewportPoint(player->Position() + Vector3(0, 1, 0));
  EXPECT_GT(seen.z, 0) << "the player stands in front of the camera";
  EXPECT_NEAR(seen.x, 0.5f, 0.2f);
  EXPECT_GE(world.ActiveScene().FindComponents<EnemyBehaviour>().size(), 3u);
  EXPECT_GE(world.ActiveScene().FindComponents<ZombieBehaviour>().size(), 2u);
  // Once the rifle is drawn the heads-up display counts its rounds: reserve, then magazine.
  world.RunFrames(30);
  const Node* count = world.ActiveScene().FindIncludingInactive("Count");
  ASSERT_NE(count, nullptr);
  EXPECT_TRUE(count->ActiveInHierarchy());
  EXPECT_EQ(count->GetComponent<Text>()->text, "90/30");
}

TEST(ProgramRun, AHeadlessMatchWithTheAutopilotRepeatsExactly) {
  ProgramOptions o;
  o.headless = true;
  o.frames = 400;
  LogCapture quiet;
  const RunResult first = RunWith(o);
  const RunResult second = RunWith(o);
  ASSERT_NE(first.out.find("match state "), std::string::npos) << first.out;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("shots"), std::string::npos);
}

}  // namespace
