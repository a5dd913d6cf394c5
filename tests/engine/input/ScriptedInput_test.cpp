/*
 * Plays one fixed sequence of key, mouse and finger events into the input system in two ways and
 * expects the same frames from both. Each frame's state is written as a short line of text and
 * compared with a shared list of expected lines. The first test attaches the script as the source;
 * the second takes the events out beforehand and queues them before each step.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace Engine;

namespace {

/// What a frame looks like to the game, as one line.
std::string Trace(const InputSystem& in) {
  std::ostringstream s;
  for (Key k : {Key::W, Key::Space}) {
    const char* name = k == Key::W ? "W" : "Space";
    // The plus sign takes the place of the plain name, so a key in its first frame is not listed
    // twice.
    if (in.KeyPressed(k)) s << '+' << name << ' ';
    else if (in.KeyHeld(k)) s << name << ' ';
    if (in.KeyReleased(k)) s << '-' << name << ' ';
  }
  if (in.MouseButtonPressed(0)) s << "+click ";
  if (in.MouseButtonReleased(0)) s << "-click ";
  if (in.MouseMotion() != Vector2()) s << "move(" << in.MouseMotion().x << ',' << in.MouseMotion().y << ") ";
  for (const Pointer& t : in.Touches()) {
    // Pressed is tested first, so a finger that came down and left within one frame would show
    // only the plus sign.
    s << (t.pressedThisFrame ? "+" : t.releasedThisFrame ? "-" : "") << "finger" << t.id << '(' << t.position.x << ','
      << t.position.y << ") ";
  }
  std::string out = s.str();
  // Drops the space after the last entry. A quiet frame leaves the string empty, and pop_back must
  // not be called on that.
  if (!out.empty()) out.pop_back();
  return out;
}

void Script(ScriptedInput& script) {
  script.At(1).Press(Key::W).MouseTo({50, 50});
  script.At(2).MouseTo({53, 54}).MouseDown();
  script.At(3).MouseUp().Press(Key::Space);
  script.At(4).Release(Key::Space).Release(Key::W);
  // The finger comes down in frame 5, moves 10 further in each of frames 6 to 8 and lifts in frame
  // 9, the script's last frame.
  script.Drag(5, 1, {0, 0}, {30, 0}, 3);
}

// Entry i belongs to frame i + 1. Frame 1 shows no move, because the first mouse report only sets
// the position; the (3, 4) of frame 2 leads from (50, 50) to (53, 54). The empty last entry checks
// that nothing follows the script.
const std::vector<std::string> kExpected = {
    "+W",
    "W +click move(3,4)",
    "W +Space -click",
    "-W -Space",
    "+finger1(0,0)",
    "finger1(10,0)",
    "finger1(20,0)",
    "finger1(30,0)",
    "-finger1(30,0)",
    "",
};

TEST(InputScripted, ReproducesASequenceFrameByFrame) {
  World world;
  InputSystem& input = world.GetModule<InputSystem>();
  ScriptedInput script;
  Script(script);
  EXPECT_EQ(script.LastFrame(), 9u);
  input.SetSource(&script);
  for (size_t i = 0; i < kExpected.size(); ++i) {
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Trace(input), kExpected[i]) << "frame " << i + 1;
  }
  EXPECT_EQ(script.Pending(), 0u);

  // Scripted for a frame already past: delivered at the next one, not lost.
  script.At(2).Press(Key::Space);
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(input.KeyPressed(Key::Space));
}

TEST(InputScripted, SeesWhatAWindowQueueingTheSameEventsWouldDeliver) {
  // The script's events, taken out frame by frame and queued by hand before each
  // frame as a window would, give the same frames.
  ScriptedInput source;
  Script(source);
  std::map<uint64_t, std::vector<InputEvent>> byFrame;
  // Empties the script before the world exists, so the input system can get the events only
  // through Queue.
  for (uint64_t f = 1; f <= kExpected.size(); ++f) source.Poll(f, byFrame[f]);

  World world;
  InputSystem& input = world.GetModule<InputSystem>();
  for (size_t i = 0; i < kExpected.size(); ++i) {
    // Queued before the step, since it is the step that turns waiting events into the state of its
    // frame.
    for (const InputEvent& e : byFrame[i + 1]) input.Queue(e);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Trace(input), kExpected[i]) << "frame " << i + 1;
  }
}

}  // namespace
