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
#include "engine/render/TestDisplay.h"
#include "engine/ui/Text.h"
#include "game/scenes/BuildList.h"
#include "support/TempDir.h"

using namespace Brakka;
using namespace Engine;

namespace {

// Sets an environment variable for one scope (unset when `value` is empty).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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
  EXPECT_EQ(r.out, "brakka: ran 90 frames, 1.50 simulated seconds\n");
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
  EXPECT_EQ(r.out, "brakka: ran 3 frames, 0.05 simulated seconds\n");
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
  // The HUD title is white text in the top-left corner.
  int white = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 160; ++x) {
      const Color c = image.PixelAt(x, y);
      white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
  EXPECT_GT(white, 50);
}

TEST(ProgramScenes, TheArenaHasItsCameraCratesAndTitle) {
  const std::vector<SceneEntry> list = Scenes::BuildList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Menu");
  EXPECT_EQ(list[1].name, "Arena");

  World world;
  LogCapture log;
  world.Scenes().SetBuildList(list);
  world.Scenes().LoadScene(1);
  world.Step(1.0f / 60);
  EXPECT_EQ(log.CountAt(LogLevel::Error) + log.CountAt(LogLevel::Warning), 0);
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetNode().tag, "MainCamera");
  const Node* crate = world.Find("Crate A");
  ASSERT_NE(crate, nullptr);
  const Vector3 seen = camera->WorldToViewportPoint(crate->Position());
  EXPECT_GT(seen.z, 0) << "in front of the camera";
  EXPECT_NEAR(seen.x, 0.5f, 0.1f);
  EXPECT_NEAR(seen.y, 0.5f, 0.25f);
  const Node* title = world.Find("Title");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->GetComponent<Text>(), nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->text, "Brakka");
}

}  // namespace
