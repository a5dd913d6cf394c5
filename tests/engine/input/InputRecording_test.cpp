// A recording delivers, frame by frame, exactly what was recorded: every kind
// of source event with its fields, the window's events (text and finger ids
// included) in their order, and each frame's real time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/ScriptedInput.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

// Values are compared exactly, floats included: a replay has to return what was recorded, not
// something close to it.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.type == b.type && a.key == b.key && a.button == b.button && a.touchId == b.touchId &&
         a.position == b.position && a.delta == b.delta;
}

// The text is compared up to its terminator, so what the buffer holds after that does not matter.
bool SameWindowEvent(const WindowEvent& a, const WindowEvent& b) {
  return a.type == b.type && a.scancode == b.scancode && a.repeat == b.repeat && a.button == b.button &&
         a.clicks == b.clicks && a.synthetic == b.synthetic && a.fingerId == b.fingerId && a.pressure == b.pressure &&
         a.position == b.position && a.delta == b.delta && a.wheel == b.wheel && std::strcmp(a.text, b.text) == 0;
}

// The events pass from the script through the recorder, which writes them down and hands them on,
// into a file, and from there into a replay. The replay's output is compared with what the
// recorder handed on, not with the script.
TEST(InputRecording, ReplayDeliversEveryRecordedEventAndFrameTime) {
  TestSupport::TempDir dir("input-recording");
  const std::string path = (dir.Path() / "run.rec").string();
  World world;

  // Three frames: a busy one, an empty one at another frame time, and window events only.
  ScriptedInput script;
  InputEvent wheel = InputEvent::MouseWheel(-2);
  // Set by hand because MouseWheel takes a single amount. With both parts of the delta in use, a
  // format that kept only one of them would fail.
  wheel.delta.x = 0.5f;
  script.At(1)
      .Press(Key::W)
      .MouseTo({640.5f, 360.25f})
      .MouseBy({-3, 7})
      .MouseDown(MouseButton::Right)
      .Event(wheel)
      .TouchDown(9, {10, 20})
      .TouchMove(9, {11, 22})
      .TouchUp(9, {12, 24})
      .Release(Key::W)
      .MouseUp(MouseButton::Right)
      .ReleaseAll();
  // Each event sets different fields and leaves the others at their defaults, which are compared
  // as well.
  std::vector<WindowEvent> windowEvents(4);
  windowEvents[0].type = WindowEventType::KeyDown;
  windowEvents[0].scancode = 62;
  windowEvents[0].repeat = true;
  windowEvents[1].type = WindowEventType::Text;
  std::strcpy(windowEvents[1].text, "héllo");
  windowEvents[2].type = WindowEventType::FingerMove;
  // Negative and too large for 32 bits, so an id stored in a narrower field would come back
  // changed.
  windowEvents[2].fingerId = -7'000'000'000'123LL;
  windowEvents[2].pressure = 0.75f;
  windowEvents[2].position = {100, 200};
  windowEvents[2].delta = {-1, 1};
  windowEvents[2].synthetic = true;
  windowEvents[3].type = WindowEventType::Resized;  // keeps the drawable size

  InputRecorder recorder(world);
  // The name given here has to be given to Load again below. Open and Finish return an empty
  // string on success and otherwise the reason.
  ASSERT_EQ(recorder.Open(path, {"test 1", 42, 3, {800, 600}}), "");
  recorder.SetInner(&script);
  std::vector<InputEvent> delivered;
  const float deltas[] = {1.0f / 60, 1.0f / 30, 1.0f / 30};
  for (int f = 0; f < 3; ++f) {
    // Poll is not given a frame time; the recorder takes it from the world's clock, so this has to
    // be set before the call.
    world.Time().realDelta = deltas[f];
    // Window events captured before a Poll belong to that frame, so the replay must hand these out
    // in its third frame and not earlier.
    if (f == 2)
      for (const WindowEvent& e : windowEvents) recorder.CaptureWindowEvent(e, {1024, 768});
    // Polled frames count from 1, while FrameDelta below counts from 0. Poll adds to the vector,
    // so it collects the events of all three frames.
    recorder.Poll(static_cast<uint64_t>(f + 1), delivered);
  }
  ASSERT_EQ(recorder.Finish(), "");
  ASSERT_EQ(delivered.size(), 11u) << "the recorder passes the source's events on";

  InputReplay::Loaded loaded = InputReplay::Load(path, "test 1");
  ASSERT_TRUE(loaded.replay) << loaded.error;
  InputReplay& replay = *loaded.replay;
  EXPECT_EQ(replay.Header().seed, 42u);
  EXPECT_EQ(replay.Header().scene, 3);
  EXPECT_EQ(replay.Header().screenSize, (Vector2{800, 600}));
  ASSERT_EQ(replay.FrameCount(), 3u);
  for (uint32_t f = 0; f < 3; ++f) EXPECT_EQ(replay.FrameDelta(f), deltas[f]) << "frame " << f;

  std::vector<WindowEvent> replayedWindow;
  std::vector<Vector2> sizes;
  // Window events go to this sink during Poll and not into Poll's vector, which is why the third
  // frame's vector stays empty.
  replay.SetWindowSink([&](const WindowEvent& e, Vector2 size) {
    replayedWindow.push_back(e);
    sizes.push_back(size);
  });
  std::vector<InputEvent> frame1, frame2, frame3, after;
  replay.Poll(1, frame1);
  replay.Poll(2, frame2);
  EXPECT_TRUE(replayedWindow.empty());
  replay.Poll(3, frame3);
  replay.Poll(4, after);
  // The sizes must match before the loop reads both vectors by the same index.
  ASSERT_EQ(frame1.size(), delivered.size());
  for (size_t i = 0; i < delivered.size(); ++i) EXPECT_TRUE(SameEvent(frame1[i], delivered[i])) << "event " << i;
  EXPECT_TRUE(frame2.empty());
  EXPECT_TRUE(frame3.empty());
  EXPECT_TRUE(after.empty()) << "nothing after the last frame";
  EXPECT_TRUE(replay.Finished());

  ASSERT_EQ(replayedWindow.size(), windowEvents.size());
  // The resize is left out here. It is checked by its type and by the size handed to the sink, the
  // one given to CaptureWindowEvent.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameWindowEvent(replayedWindow[i], windowEvents[i])) << "event " << i;
  EXPECT_EQ(replayedWindow[3].type, WindowEventType::Resized);
  EXPECT_EQ(sizes[3], (Vector2{1024, 768})) << "a resize plays back with the size it had";
}

TEST(InputRecording, EveryCutAndEveryChangedByteIsRefusedWithAReason) {
  TestSupport::TempDir dir("input-recording");
  const std::string path = (dir.Path() / "run.rec").string();
  {
    // The recording is made in a scope of its own: once it closes, only the finished file is left
    // to read.
    World world;
    ScriptedInput script;
    script.At(1).Press(Key::A).MouseBy({2, 3}).TouchDown(1, {5, 6});
    script.At(3).Release(Key::A).TouchUp(1, {5, 6});
    InputRecorder recorder(world);
    ASSERT_EQ(recorder.Open(path, {"v", 1, 0, {640, 480}}), "");
    recorder.SetInner(&script);
    std::vector<InputEvent> out;
    for (uint64_t f = 1; f <= 4; ++f) {
      // Frames 2 and 4 carry no events and frame 2 has its own length, so the damaged bytes below
      // also hit empty frames and a changed frame time.
      world.Time().realDelta = f == 2 ? 0.05f : 1.0f / 60;
      recorder.Poll(f, out);
    }
    ASSERT_EQ(recorder.Finish(), "");
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The whole file must load first; otherwise the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(InputReplay::Load(path, "v").replay);

  const std::string damaged = (dir.Path() / "damaged.rec").string();
  auto load = [&](const std::vector<char>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the same file.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return InputReplay::Load(damaged, "v");
  };
  // From an empty file up to one that lacks only its last byte.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const InputReplay::Loaded r = load(std::vector<char>(good.begin(), good.begin() + static_cast<long>(cut)));
    EXPECT_FALSE(r.replay) << "cut at " << cut;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the path and goes on to a reason.
    EXPECT_EQ(r.error.rfind("cannot replay '" + damaged + "': ", 0), 0u) << r.error;
  }
  // The frame count is not checksummed (it is checked against the frames), so
  // every changed byte is caught one way or another.
  for (size_t at = 0; at < good.size(); ++at) {
    std::vector<char> bytes = good;
    // XOR with a value other than zero changes the byte whatever it was, so no round of the loop
    // tests an undamaged file.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x21);
    const InputReplay::Loaded r = load(bytes);
    EXPECT_FALSE(r.replay) << "byte " << at << " changed";
    EXPECT_EQ(r.error.rfind("cannot replay '" + damaged + "': ", 0), 0u) << r.error;
  }
}

}  // namespace
