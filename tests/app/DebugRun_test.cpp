// A headless run with --debug prints the overlay's text: every enemy of the
// arena with its state, at the end or every N frames.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/Program.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "game/scenes/BuildList.h"
#include "support/TempDir.h"

using namespace Brakka;

namespace {

// Runs the arena headless for the given number of frames and returns all it printed; an `every` of
// 0 asks for the debug text once, at the end.
std::string RunArena(int frames, int every) {
  ProgramOptions o;
  o.headless = true;
  o.frames = frames;
  o.scene = Scenes::ArenaSceneIndex;  // the arena
  o.debug = true;
  o.debugEvery = every;
  std::ostringstream out;
  Engine::LogCapture quiet;
  // Has to be an EXPECT: a fatal ASSERT returns without a value, which does not compile in a
  // function returning a string.
  EXPECT_EQ(RunProgram(o, Scenes::BuildList(), out), 0);
  return out.str();
}

// Counts matches that do not overlap. The iterators keep a pointer to the pattern, so it must
// outlive the call; a temporary passed by a caller does.
int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(DebugRun, HeadlessItPrintsEveryEnemysStateAtTheEnd) {
  const std::string out = RunArena(120, 0);
  const size_t debug = out.find("\ndebug: frame 120\n");
  ASSERT_NE(debug, std::string::npos) << out;
  EXPECT_LT(debug, out.find("\nmatch: ")) << "the debug text comes before the summary and the hash";
  // Each pattern takes the line break before its line and none after it, so enemies on
  // neighbouring lines are all counted.
  const std::regex enemy(R"(\n  enemy "[^"]+" (EnemyBehaviour|ZombieBehaviour) state (\w+) hp \d+ at \()");
  const std::regex none(R"(\n  enemy "[^"]+" \w+ state None )");
  EXPECT_GE(Count(out, enemy), 4) << "the arena's soldiers and zombies: " << out;
  EXPECT_EQ(Count(out, none), 0) << "every enemy is in a state once it has run: " << out;
  EXPECT_NE(out.find("\n  zone radius "), std::string::npos) << out;
  EXPECT_NE(out.find("\n  profile ms: platform "), std::string::npos) << out;
}

TEST(DebugRun, APeriodPrintsItAsTheRunGoes) {
  const std::string out = RunArena(90, 30);
  // The first count demands the three expected frames, the second allows no others. Frame 90 is
  // both a period and the last frame, so it shows that the closing print is left out.
  EXPECT_EQ(Count(out, std::regex("debug: frame (30|60|90)\n")), 3) << out;
  EXPECT_EQ(Count(out, std::regex("debug: frame ")), 3) << "not again at the end: " << out;
}

TEST(DebugRun, F3ShowsAndHidesIt) {
  // A recording in which F3 goes down on frame 5 and again on frame 10.
  TestSupport::TempDir dir("debug-run");
  const std::string path = (dir.Path() / "f3.rec").string();
  {
    // The block destroys the recorder before the program opens the same file for the replay.
    Engine::World world;
    Engine::ScriptedInput keys;
    // F3 is released between the two presses so that the second is a new press and not a key still
    // held.
    keys.At(5).Press(Engine::Key::F3);
    keys.At(6).Release(Engine::Key::F3);
    keys.At(10).Press(Engine::Key::F3);
    keys.At(11).Release(Engine::Key::F3);
    Engine::InputRecorder recorder(world);
    ASSERT_EQ(recorder.Open(path, {ProgramVersion, 1, 1, {1280, 720}}), "");
    recorder.SetInner(&keys);
    // This world is never run, only handed to the recorder, so its frame time is set by hand.
    world.Time().realDelta = 1.0f / 60;
    std::vector<Engine::InputEvent> out;
    for (uint64_t f = 1; f <= 14; ++f) recorder.Poll(f, out);
    ASSERT_EQ(recorder.Finish(), "");
  }
  ProgramOptions o;
  o.headless = true;
  o.replay = path;
  o.debugEvery = 1;  // printed each frame while shown; not shown at the start
  std::ostringstream out;
  Engine::LogCapture quiet;
  ASSERT_EQ(RunProgram(o, Scenes::BuildList(), out), 0);
  // Shown from the press on frame 5 until the press on frame 10 hides it: frames 5, 6, 7, 8 and 9
  // print, which makes five.
  EXPECT_EQ(Count(out.str(), std::regex("debug: frame ")), 5) << out.str();
  EXPECT_NE(out.str().find("debug: frame 5\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("debug: frame 9\n"), std::string::npos) << out.str();
}

}  // namespace
