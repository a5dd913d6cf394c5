// Recording a match and playing it back: the replay reaches the same match
// state, headless or in a window, and a recording that cannot be played (missing,
// not one, another version, cut short, damaged) stops the program with a message
// that names the file and the fault, and exit code 2.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "engine/core/Log.h"
#include "game/scenes/BuildList.h"
#include "support/TempDir.h"
#include "support/TestDisplay.h"

using namespace Brakka;
using namespace Engine;

namespace {

// Drives the whole program in this process and compares what two runs print, above all the line
// that begins with "match state ". Most tests share a fixture that records a 240-frame arena match
// into its own scratch folder before each test body. The body then replays that file headless or
// in a window, or replays damaged copies of it. The remaining tests choose their own recording
// path. A recording run has to return before its file is replayed, and log messages are read
// through a LogCapture that is alive during the run.
struct RunOutcome {
  int code = -1;
  std::string out;
  std::string HashLine() const {
    // Cuts from "match state " up to the end of that line; without a newline the length is clamped
    // to the rest of the text. Output without the line gives an empty string, and two empty
    // strings compare equal, so callers need one side known to be non-empty.
    const size_t at = out.find("match state ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
};

RunOutcome RunWith(const ProgramOptions& o) {
  // The summary goes to this stream and not to the test's own stdout, so tests can compare it as
  // text.
  std::ostringstream out;
  RunOutcome r;
  r.code = RunProgram(o, Scenes::BuildList(), out);
  r.out = out.str();
  return r;
}

std::vector<char> ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps each byte as stored. A file that cannot be opened reads as an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before a replay opens it.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A short match in the arena, headless, the autopilot at the controls, recorded.
class RecordedMatch : public ::testing::Test {
 protected:
  // At 60 frames a second this is 4.00 simulated seconds. The replay tests spell out "240 frames,
  // 4.00 simulated seconds", so those texts change along with this number.
  static constexpr int kFrames = 240;

  void SetUp() override {
    ProgramOptions o;
    o.headless = true;
    o.frames = kFrames;
    o.scene = Scenes::ArenaSceneIndex;  // the arena: a match from its first frame
    o.seed = 7;
    o.record = recording.string();
    LogCapture quiet;
    recorded = RunWith(o);
    // A fatal failure in SetUp keeps the test body from running, so no test replays a recording
    // that was not made.
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    // Guards the later comparisons: with an empty line here, a replay that printed no match state
    // would count as equal.
    ASSERT_FALSE(recorded.HashLine().empty()) << recorded.out;
  }

  // Sets no seed, scene or frame count, because the replay has to take them from the recording.
  RunOutcome Replay(bool headless = true) {
    ProgramOptions o;
    o.headless = headless;
    o.replay = recording.string();
    return RunWith(o);
  }

  TestSupport::TempDir dir{"record-replay"};
  // Built from dir, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::filesystem::path recording = dir.Path() / "match.rec";
  RunOutcome recorded;
};

TEST_F(RecordedMatch, ReplayingItHeadlessReachesTheSameState) {
  LogCapture log;
  const RunOutcome replayed = Replay();
  EXPECT_EQ(replayed.code, 0);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  EXPECT_EQ(replayed.out.rfind("brakka: ran 240 frames, 4.00 simulated seconds\n", 0), 0u) << replayed.out;
  EXPECT_EQ(replayed.HashLine(), recorded.HashLine()) << "the recording brings the seed and every frame's input";
  // The limit is 40 bytes a frame, 40 * 240 = 9600 bytes for the whole file.
  EXPECT_LT(std::filesystem::file_size(recording), 40u * kFrames) << "a recording stays small";

  // The overlay only reads the game: with it shown the replay ends the same.
  ProgramOptions o;
  o.replay = recording.string();
  o.headless = true;
  o.debug = true;
  EXPECT_EQ(RunWith(o).HashLine(), recorded.HashLine());
}

TEST_F(RecordedMatch, ReplayingItInAWindowReachesTheSameState) {
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  LogCapture log;
  ProgramOptions o;
  o.replay = recording.string();
  o.width = 320;
  o.height = 180;
  o.mute = true;
  const RunOutcome replayed = RunWith(o);
  // A run that fell back to headless would repeat the previous test and prove nothing about
  // windows, so it is skipped and not passed.
  if (log.CountContaining(LogLevel::Info, "running headless") > 0) GTEST_SKIP() << "no window could open here";
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  EXPECT_EQ(replayed.code, 0);
  EXPECT_EQ(replayed.out.rfind("brakka: ran 240 frames, 4.00 simulated seconds\n", 0), 0u) << replayed.out;
  EXPECT_EQ(replayed.HashLine(), recorded.HashLine()) << "a window plays the recorded frame times, not its own";
}

TEST(Recording, AWindowedRunReplaysHeadlessToTheSameState) {
  // No one touches the window here, but its frames take their own real times,
  // which the recording keeps.
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  TestSupport::TempDir dir("record-replay");
  ProgramOptions o;
  o.frames = 90;
  o.scene = Scenes::ArenaSceneIndex;
  o.width = 320;
  o.height = 180;
  o.mute = true;
  o.record = (dir.Path() / "windowed.rec").string();
  LogCapture log;
  const RunOutcome windowed = RunWith(o);
  if (log.CountContaining(LogLevel::Info, "running headless") > 0) GTEST_SKIP() << "no window could open here";
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  ASSERT_EQ(windowed.code, 0);

  ProgramOptions replay;
  replay.headless = true;
  replay.replay = o.record;
  const RunOutcome replayed = RunWith(replay);
  EXPECT_EQ(replayed.code, 0);
  EXPECT_EQ(replayed.HashLine(), windowed.HashLine());
  // Compares only the first line, up to its newline. The simulated seconds of a windowed run
  // depend on real frame times, so there is no fixed text to expect.
  EXPECT_EQ(replayed.out.substr(0, replayed.out.find('\n')), windowed.out.substr(0, windowed.out.find('\n')))
      << "the same frames and simulated seconds";
}

// Byte positions in a recording: the magic, the format version, the frame
// count, then the program version's length and text.
constexpr size_t kFormatAt = 8, kFrameCountAt = 10, kVersionLengthAt = 14, kVersionAt = 15;

TEST_F(RecordedMatch, ARecordingThatCannotBePlayedStopsTheRunWithItsFault) {
  const std::vector<char> good = ReadBytes(recording);
  const size_t version = std::strlen(ProgramVersion);
  // The frames begin 16 bytes after the version text. With a version of 5 characters that is byte
  // 15 + 5 + 16 = 36.
  const size_t headerEnd = kVersionAt + version + 16;
  // Makes sure that the fixed positions edited below lie inside the file.
  ASSERT_GT(good.size(), headerEnd + 16);

  auto setU32 = [](std::vector<char>& b, size_t at, uint32_t v) {
    // Writes the lowest byte first: 50000000 is 0x02FAF080 and is stored as 80 F0 FA 02.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  // The first frame's event count, where the autopilot's first keys are.
  const size_t firstFrame = headerEnd;
  // Bit 2 of a frame's first byte says that events follow. Without it there would be no event
  // count to damage.
  ASSERT_TRUE(good[firstFrame] & 2) << "the autopilot presses keys in its first frame";
  // The count follows the flag byte directly, or comes 4 bytes later when bit 1 is set: headerEnd
  // + 1 or headerEnd + 5.
  const size_t firstCount = firstFrame + 1 + ((good[firstFrame] & 1) ? 4 : 0);

  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> damage;  // empty: the file is missing
    const char* fault;
  };
  // Each entry spoils one thing, so that the fault named is the one caused. The other program
  // version has the same length as the real one, which leaves every later position where it was.
  // The changed byte is the first after the version text, and XOR with a non-zero value is certain
  // to alter it. Two 0xFF bytes make the event count 65535.
  const std::vector<Case> cases = {
      {"missing", nullptr, "there is no such file"},
      {"empty", [](auto& b) { b.clear(); }, "it is empty"},
      {"wrong magic", [](auto& b) { b[0] = 'X'; }, "it is not an input recording"},
      {"other format", [](auto& b) { b[kFormatAt] = 2; }, "it is in recording format 2; this program reads format 1"},
      {"other program version",
       [&](auto& b) { std::memcpy(&b[kVersionAt], std::string(version, '7').data(), version); },
       "was recorded by brakka 7"},
      {"never finished", [&](auto& b) { setU32(b, kFrameCountAt, 0xFFFFFFFFu); }, "never finished"},
      {"cut in the header", [](auto& b) { b.resize(12); },
       "cut short: it ends at byte 12, in the middle of the header"},
      {"cut after the header", [&](auto& b) { b.resize(headerEnd + 3); }, "cut short"},
      {"cut in the frames", [&](auto& b) { b.resize(b.size() / 2); }, "cut short"},
      {"cut in the trailer", [](auto& b) { b.resize(b.size() - 1); }, "cut short"},
      {"version length too large", [](auto& b) { b[kVersionLengthAt] = char(200); },
       "its program version is 200 bytes long, more than the 64 allowed"},
      {"frame count too large", [&](auto& b) { setU32(b, kFrameCountAt, 50'000'000); },
       "it claims 50000000 frames but holds only"},
      {"event count too large", [&](auto& b) { b[firstCount] = char(0xFF), b[firstCount + 1] = char(0xFF); },
       "holds 65535 events"},
      {"a changed byte", [&](auto& b) { b[headerEnd - 16] ^= 0x5A; }, "its checksum does not match"},
      {"bytes after the end", [](auto& b) { b.push_back('!'); }, "it has 1 byte after its end mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case has its own file name, so the missing file cannot be one that an earlier case
    // wrote.
    const std::filesystem::path damaged = dir.Path() / (std::string(c.name) + ".rec");
    if (c.damage) {
      // Damages a fresh copy, so the cases do not add up.
      std::vector<char> bytes = good;
      c.damage(bytes);
      WriteBytes(damaged, bytes);
    }
    ProgramOptions o;
    o.headless = true;
    o.replay = damaged.string();
    LogCapture log;
    const RunOutcome r = RunWith(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << "nothing runs: " << r.out;
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "brakka: cannot replay '" + damaged.string() + "': "), 1);
    // The fault is a fragment of the message, which leaves out parts that vary, such as the number
    // of frames a file really holds.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, c.fault), 1) << "expected the fault '" << c.fault << "'";
  }
}

TEST(Recording, AFileThatCannotBeCreatedStopsTheRunBeforeItStarts) {
  TestSupport::TempDir dir("record-replay");
  ProgramOptions o;
  o.headless = true;
  o.frames = 2;
  // The parent folder does not exist, so opening the file for writing fails.
  o.record = (dir.Path() / "no such folder" / "match.rec").string();
  LogCapture log;
  const RunOutcome r = RunWith(o);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "cannot create the input recording '" + o.record + "'"), 1);
}

}  // namespace
