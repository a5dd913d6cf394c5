/*
 * Drives audio sources through whole frames of a World and checks how long they play, which sounds
 * a full voice pool drops, what a silent system logs, how WAV bytes become samples, and what a
 * loopback device renders. The playback tests share a fixture whose output is muted, so sound time
 * moves on only through the world's frames, and their expected times are whole multiples of
 * kFrame. The WAV tests build files byte by byte, write them to a temporary directory and load
 * them back. A LogCapture has to exist before the code whose lines it counts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 16;  // exact in binary, so lengths land on frame ends

// Makes a sine of amplitude 0.5. The sample count is cut down to a whole number, so 0.25 s at 8000
// Hz gives 2000 samples; the lengths used here lose nothing to that cut, which lets Length() match
// the seconds asked for.
std::shared_ptr<const AudioClip> Tone(float seconds, int rate = 8000, float hz = 440) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * Pi * hz * static_cast<float>(i) / static_cast<float>(rate));
  return AudioClip::FromSamples("tone", s, rate);
}

// Muted output: the silent backend stands in for the audio device that servers
// and CI machines lack, with the same timing as a real one.
class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    AudioSettings s;
    s.muted = true;
    audio.Configure(s);
  }
  // The callback captures `clip` by reference and moves it into the component, so it must run
  // before this call returns. The result refers to a component of the new node and must not be
  // used once that node is removed.
  AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, const char* name = "Speaker") {
    Node& n = world.ActiveScene().CreateNode(name);
    return n.AddComponent<AudioSource>([&](AudioSource& a) { a.clip = std::move(clip); });
  }
  /// Steps until the source stops; the game seconds it played, or -1 past `limit`.
  float PlayedFor(AudioSource& s, float limit = 10) {
    // Counts whole frames: a source that has already stopped gives 0, and a 1.0 s clip at pitch 2
    // gives 8 frames, or 0.5. A source that never ends gives up at the first time above the limit,
    // 10.0625 s by default.
    float t = 0;
    while (s.IsPlaying()) {
      world.Step(kFrame);
      t += kFrame;
      if (t > limit) return -1;
    }
    return t;
  }

  // Declared before the world, so it is destroyed after it and still catches lines logged while
  // the world is torn down.
  LogCapture log;  // keeps the silent-audio info line out of the test output
  World world;
  // Must stay below `world`: members are initialised in declaration order, and this one calls into
  // it.
  AudioSystem& audio = world.GetModule<AudioSystem>();
};

TEST_F(AudioTest, SourcePlaysForItsClipLengthOverPitch) {
  // Time played is length divided by pitch: 0.5 s at pitch 0.5 lasts 1.0 s, which is 16 frames.
  struct Case {
    float length, pitch, plays;
  } cases[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 0.5f}, {0.5f, 0.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
    auto clip = Tone(c.length);
    EXPECT_FLOAT_EQ(clip->Length(), c.length);
    AudioSource& s = MakeSource(clip);
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(PlayedFor(s), c.plays);
    // Removes the node at once so that no source is left over for the next case; `s` refers to
    // nothing after this.
    s.GetNode().RemoveNow();
  }
}

TEST_F(AudioTest, LoopKeepsPlayingStopStopsAndPlayRestarts) {
  AudioSource& s = MakeSource(Tone(0.5f));
  s.loop = true;
  s.Play();
  world.RunFrames(40, kFrame);  // 2.5 s: five loops
  EXPECT_TRUE(s.IsPlaying());
  // The 40th frame ends exactly on the fifth wrap, so the time reads 0 and not the clip's full
  // 0.5.
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(s.Time(), kFrame);

  // Playing a source that is already playing starts its clip again from 0 instead of going on from
  // kFrame.
  s.Play();
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  // One more frame shows that a stopped loop is not picked up again by the update.
  world.Step(kFrame);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, TimeScaleZeroPausesGameTimeSourcesOnly) {
  AudioSource& game = MakeSource(Tone(1.0f), "Engine");
  AudioSource& menu = MakeSource(Tone(1.0f), "Click");
  menu.ignoreTimeScale = true;
  game.Play();
  menu.Play();
  world.RunFrames(8, kFrame);
  // Game time stands still from here: `game` stays at its 8 frames, 0.5 s, while `menu` goes on
  // and reaches the end of its 1.0 s clip after 8 of the next 16 frames.
  world.Time().timeScale = 0;
  world.RunFrames(16, kFrame);
  EXPECT_TRUE(game.IsPlaying());
  EXPECT_FLOAT_EQ(game.Time(), 0.5f);
  EXPECT_FALSE(menu.IsPlaying());

  world.Time().timeScale = 1;
  EXPECT_FLOAT_EQ(PlayedFor(game), 0.5f);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithTheSource) {
  AudioSource& s = MakeSource(Tone(1.0f));
  auto shot = Tone(0.25f);
  // A one-shot alone makes the source count as playing, although its own clip was never started.
  s.PlayOneShot(shot);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FLOAT_EQ(PlayedFor(s), 0.25f);

  s.Play();
  s.PlayOneShot(shot);
  s.PlayOneShot(shot);
  // One voice for the clip and one for each one-shot; the same sound played twice takes two
  // voices.
  EXPECT_EQ(audio.PlayingVoiceCount(), 3);
  world.RunFrames(4, kFrame);
  // Four frames are 0.25 s, the length of the shot, so both one-shots have ended and the clip's
  // voice is left.
  EXPECT_EQ(audio.PlayingVoiceCount(), 1);
  EXPECT_FLOAT_EQ(s.Time(), 0.25f);  // the clip went on under the one-shots
  s.PlayOneShot(shot);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, FullVoicePoolCutsTheOldestSoundThatDoesNotLoop) {
  // Starts from the current settings so that `muted`, set in SetUp, stays on.
  AudioSettings settings = audio.Settings();
  settings.maxVoices = 2;
  audio.Configure(settings);
  AudioSource& engine = MakeSource(Tone(1.0f), "Engine");
  engine.loop = true;
  AudioSource& gun = MakeSource(Tone(1.0f), "Gun");
  engine.Play();
  // Takes the second and last voice, so the next Play has to cut something.
  gun.PlayOneShot(Tone(1.0f));
  gun.Play();  // cuts the one-shot, never the looping engine
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_TRUE(gun.IsPlaying());
  EXPECT_FLOAT_EQ(PlayedFor(gun), 1.0f);  // the cut one-shot no longer counts

  // `gun` has finished and left its voice free. `idle` takes it, and with both voices looping
  // there is nothing that may be cut for `extra`.
  AudioSource& idle = MakeSource(Tone(1.0f), "Idle");
  idle.loop = true;
  idle.Play();
  AudioSource& extra = MakeSource(Tone(1.0f), "Extra");
  extra.Play();
  // Refused a second time, to show that two refusals log one warning.
  extra.Play();
  EXPECT_FALSE(extra.IsPlaying());
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "voices play looping sounds"), 1);
}

TEST_F(AudioTest, DisabledSourceStopsAndRefusesToPlay) {
  AudioSource& s = MakeSource(Tone(1.0f));
  s.Play();
  s.GetNode().SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "AudioSource: cannot play on node 'Speaker'"), 1);

  // playOnEnable starts it again when the node comes back.
  s.playOnEnable = true;
  // The Play above was refused, so it is the enabling that starts the sound here.
  s.GetNode().SetActive(true);
  EXPECT_TRUE(s.IsPlaying());
}

// Everything written to the process's stderr (fd 2) while it lives: the audio
// libraries print there directly, past our logger.
class StderrCapture {
 public:
  // Flushes buffered text first so that earlier output still goes to the real stderr, then keeps a
  // duplicate of fd 2 for Stop to put back. Redirecting the descriptor, not the FILE, also catches
  // code that writes straight to fd 2.
  explicit StderrCapture(const std::filesystem::path& file) : file_(file) {
    std::fflush(stderr);
    saved_ = dup(2);
    // Each case uses the same file name, so truncating drops the text of the case before.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    // After dup2, fd 2 holds the file open by itself.
    close(fd);
  }
  ~StderrCapture() { Stop(); }
  // Puts the real stderr back and returns the captured text. It may run twice, as it does when the
  // destructor follows an explicit call: `saved_` is then -1 and the file is merely read again.
  std::string Stop() {
    if (saved_ >= 0) {
      // Text still buffered must reach the file before fd 2 is switched back, or it would be
      // missing from the result.
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
    std::ifstream in(file_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path file_;
  int saved_ = -1;
};

TEST(AudioSilence, OneInfoLineSaysWhyAndTheLibrariesSayNothing) {
  struct Case {
    const char* label;
    bool muted;
    const char* reason;
    const char* device;
    // Text expected in the info line, or null where the outcome depends on the machine and only
    // the quiet stderr is checked.
    const char* why;
  } cases[] = {{"muted", true, "", "", "audio is silent: muted by the settings."},
               {"muted with a reason", true, "the --mute flag", "", "audio is silent: the --mute flag."},
               {"no such device", false, "", "Brakka test: no such device", "could not be opened"},
               // Where there is no sound card, OpenAL Soft and ALSA print their own
               // complaints about the default device; where there is one, it plays.
               {"default device", false, "", "", nullptr}};
  TestSupport::TempDir dir("audio");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    StderrCapture err(dir.Path() / "stderr.txt");
    {
      // The world lives in an inner scope so that anything printed while audio shuts down lands in
      // the capture before Stop reads it.
      World world;
      AudioSystem& audio = world.GetModule<AudioSystem>();
      AudioSettings s;
      s.muted = c.muted;
      s.mutedReason = c.reason;
      s.deviceName = c.device;
      audio.Configure(s);
      Node& n = world.ActiveScene().CreateNode("Speaker");
      auto& src = n.AddComponent<AudioSource>([](AudioSource& a) { a.clip = Tone(0.25f); });
      // Each round runs 5 frames, 0.3125 s, which outlasts the 0.25 s clip. Three rounds show that
      // the info line is not repeated for every Play.
      for (int i = 0; i < 3; ++i) {
        src.Play();
        world.RunFrames(5, kFrame);
      }
      if (c.why) {
        EXPECT_TRUE(audio.IsSilent());
      }
    }
    EXPECT_EQ(err.Stop(), "");
    if (!c.why) continue;
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "AudioSystem: audio is silent"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, c.why), 1);
  }
  EXPECT_EQ(std::getenv("ALSOFT_LOGLEVEL"), nullptr) << "the environment is left as it was";
}

// ---- WAV files -----------------------------------------------------------------

void Put16(std::vector<uint8_t>& b, unsigned v) {
  // Low byte first, as WAV files store numbers: 8000 is 0x1F40 and becomes 0x40, 0x1F.
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Appends the tag, the size and the body. A nonzero `claimed` goes into the size field in place of
// the real size, which lets a test make a chunk that promises more than it holds.
void PutChunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body, uint32_t claimed = 0) {
  b.insert(b.end(), tag, tag + 4);
  Put32(b, claimed ? claimed : static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets. The pad byte is not counted in the size, so a 5-byte body
  // says 5 and takes 6.
  if (body.size() & 1) b.push_back(0);
}

// The defaults describe 16-bit mono PCM at 8000 Hz, so a test sets just the fields it is about.
struct WavLayout {
  unsigned format = 1, channels = 1, rate = 8000, bits = 16;
  std::vector<uint8_t> data;
  bool listChunk = false;   // an odd-sized chunk the reader must skip
  bool fmt = true, dataChunk = true, dataFirst = false;
  uint32_t claimedData = 0;
};

std::vector<uint8_t> Wav(const WavLayout& w) {
  std::vector<uint8_t> fmt;
  Put16(fmt, w.format);
  Put16(fmt, w.channels);
  Put32(fmt, w.rate);
  // Bytes per second, 16000 for the defaults; the next field is bytes per frame, 4 for 16-bit
  // stereo.
  Put32(fmt, w.rate * w.channels * w.bits / 8);
  Put16(fmt, w.channels * w.bits / 8);
  Put16(fmt, w.bits);
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  if (w.dataFirst) PutChunk(body, "data", w.data);
  if (w.fmt) PutChunk(body, "fmt ", fmt);
  if (w.listChunk) PutChunk(body, "LIST", {'I', 'N', 'F', 'O', 'x'});
  if (w.dataChunk && !w.dataFirst) PutChunk(body, "data", w.data, w.claimedData);
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: with 4 data bytes it is 4 + 24 + 12 = 40, in a
  // file of 48.
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::filesystem::path Write(const TestSupport::TempDir& dir, const std::vector<uint8_t>& bytes) {
  auto path = dir.Path() / "clip.wav";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is handed to the loader.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(AudioWav, ReadsPcmFilesWrittenToDisk) {
  TestSupport::TempDir dir("wav");
  {
    // 8-bit mono is unsigned: 128 is silence, 255 the top.
    WavLayout w;
    w.bits = 8;
    w.rate = 4000;
    w.data = {128, 255, 0, 128};
    w.listChunk = true;
    auto clip = AudioClip::LoadWav(Write(dir, Wav(w)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 4000);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 4000);
    // Each byte becomes (value - 128) * 256: 255 gives 127 * 256 = 32512, and 0 gives -32768.
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 32512, -32768, 0}));
  }
  {
    WavLayout w;
    w.channels = 2;
    w.data = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F};  // 1, -1, min, max
    auto clip = AudioClip::LoadWav(Write(dir, Wav(w)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->FrameCount(), 2);
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{1, -1, -32768, 32767}));
  }
}

TEST(AudioWav, CorruptFilesGiveAClearErrorAndNoClip) {
  WavLayout ok;
  ok.data = {0, 0, 0, 0};
  // Changes a copy of the valid layout, so each case has a single defect and `ok` stays as it is.
  auto with = [&](auto change) {
    WavLayout w = ok;
    change(w);
    return Wav(w);
  };
  std::vector<uint8_t> truncatedHeader = Wav(ok);
  // Ten bytes end in the middle of the word WAVE, after the RIFF tag and the size.
  truncatedHeader.resize(10);
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty file", {}, "is not a WAV file"},
      {"cut inside the header", truncatedHeader, "is not a WAV file"},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "is not a WAV file"},
      {"float samples", with([](WavLayout& w) { w.format = 3; }), "format 3"},
      {"24-bit", with([](WavLayout& w) { w.bits = 24; }), "24-bit samples"},
      {"six channels", with([](WavLayout& w) { w.channels = 6; }), "6 channels"},
      {"no format", with([](WavLayout& w) { w.fmt = false; }), "before its format chunk"},
      {"no data", with([](WavLayout& w) { w.dataChunk = false; }), "no 'data' chunk"},
      {"data claims more than the file", with([](WavLayout& w) { w.claimedData = 1000; }), "is cut short"},
  };
  TestSupport::TempDir dir("badwav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(Write(dir, c.bytes)), nullptr);
    // Stops the test on a mismatch, because the next line's message reads the first log entry.
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, c.error), 1) << log.Lines()[0].text;
  }
  LogCapture log;
  EXPECT_EQ(AudioClip::LoadWav(dir.Path() / "missing.wav"), nullptr);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "AudioClip: cannot open"), 1);
}

// ---- a real OpenAL device ---------------------------------------------------------

float Rms(const std::vector<float>& s) {
  // Summed in double so that adding thousands of small squares loses little precision.
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(AudioLoopback, RealSourceIsHeardWhilePlaying) {
  LogCapture log;
  World world;
  AudioSystem& audio = world.GetModule<AudioSystem>();
  AudioSettings s;
  s.output = AudioSettings::Output::Loopback;
  audio.Configure(s);
  if (audio.IsSilent()) GTEST_SKIP() << "OpenAL Soft's loopback device does not open here: " << log.Lines().back().text;

  Node& n = world.ActiveScene().CreateNode("Speaker");
  auto& src = n.AddComponent<AudioSource>([](AudioSource& a) { a.clip = Tone(0.5f, 44100); });
  // Two floats for each of the 2048 frames.
  std::vector<float> mix(2 * 2048);
  ASSERT_TRUE(audio.RenderLoopback(mix.data(), 2048));
  EXPECT_EQ(Rms(mix), 0.0f);

  src.Play();
  world.Step(kFrame);
  ASSERT_TRUE(audio.RenderLoopback(mix.data(), 2048));
  // A sine of amplitude 0.5 has an RMS of about 0.35, so the bound leaves room for a quieter mix
  // while ruling out silence.
  EXPECT_GT(Rms(mix), 0.05f);
  EXPECT_TRUE(src.IsPlaying());

  src.Stop();
  ASSERT_TRUE(audio.RenderLoopback(mix.data(), 2048));
  ASSERT_TRUE(audio.RenderLoopback(mix.data(), 2048));  // past any fade-out
  EXPECT_LT(Rms(mix), 1e-4f);
}

}  // namespace
