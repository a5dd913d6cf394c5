// The program loop: headless runs that repeat, the fall-back when there is no
// display, and a windowed run with a screenshot (under Xvfb).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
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
#include "support/ScratchPreferences.h"
#include "support/TempDir.h"

using namespace Brakka;
using namespace Engine;

namespace {

// The program run in this process reads the game's store (automatic fire changes
// how the autopilot's matches go) and a run from the menu stores the weapon on
// show: a scratch one, never the player's own.
const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("app"));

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
  o.scene = Scenes::ArenaSceneIndex;
  LogCapture log;
  const RunResult r = RunWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 90 frames, 1.50 simulated seconds\nmatch: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nmatch state "), std::string::npos) << r.out;
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "audio is silent: headless runs are silent by design."), 1)
      << "headless runs make no sound, and the line says so rather than blaming the settings";
}

TEST(ProgramRun, EveryHeadlessRunEndsWithASummaryAndAHash) {
  // The menu (scene 0) holds no match, yet the run still says what it did.
  ProgramOptions o;
  o.headless = true;
  o.frames = 2;
  o.scene = 0;
  LogCapture log;
  const RunResult r = RunWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 2 frames, 0.03 simulated seconds\nmatch: 0 shots, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("player absent"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nmatch state "), std::string::npos) << r.out;

  o.mute = true;
  o.headless = false;  // falls back: no display below
  ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
      driver("SDL_VIDEODRIVER", std::nullopt);
  LogCapture again;
  RunWith(o);
  EXPECT_EQ(again.CountContaining(LogLevel::Info, "audio is silent: headless runs are silent by design."), 1);
}

TEST(ProgramRun, TheMuteFlagIsNamedAsTheReasonForSilence) {
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  ProgramOptions o;
  o.frames = 2;
  o.width = 160;
  o.height = 100;
  o.mute = true;
  LogCapture log;
  RunWith(o);
  if (log.CountContaining(LogLevel::Info, "running headless") > 0) GTEST_SKIP() << "no window could open here";
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "audio is silent: the --mute flag."), 1);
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

TEST(ProgramRun, ADisplayThatAnswersNobodyIsNoDisplay) {
  // SDL would settle on its invisible offscreen driver and the game would run,
  // unseen, until killed. A display number no server listens on, and a Wayland
  // socket that is not there:
  int number = 59999;
  while (number > 59000 && std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) --number;
  TestSupport::TempDir dir("program-display");
  ScopedEnv display("DISPLAY", ":" + std::to_string(number)),
      wayland("WAYLAND_DISPLAY", (dir.Path() / "wayland-dead").string()),
      runtime("XDG_RUNTIME_DIR", dir.Path().string()), driver("SDL_VIDEODRIVER", std::nullopt);
  ProgramOptions o;
  o.frames = 3;
  LogCapture log;
  const RunResult r = RunWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "no window (no display"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "answers no display server"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "running headless"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "Renderer: drawing"), 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 3 frames, 0.05 simulated seconds\n", 0), 0u) << "fixed frames: headless" << r.out;
}

// Changes the current folder for one scope.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::filesystem::path& to) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(ProgramRun, WindowedRunEndsWithAScreenshotOfTheScene) {
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  TestSupport::TempDir dir("program");
  ProgramOptions o;
  o.scene = Scenes::ArenaSceneIndex;
  o.frames = 3;
  o.width = 320;
  o.height = 200;
  o.mute = true;
  // A relative name is the caller's folder's, and the message names it in full.
  o.screenshot = "shot.png";
  const std::filesystem::path expected = std::filesystem::canonical(dir.Path()) / "shot.png";
  LogCapture log;
  RunResult r;
  {
    ScopedCurrentFolder here(dir.Path());
    r = RunWith(o);
  }
  if (log.CountContaining(LogLevel::Info, "running headless") > 0) GTEST_SKIP() << "no window could open here";
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("brakka: ran 3 frames, ", 0), 0u) << r.out;
  EXPECT_EQ(log.CountContaining(LogLevel::Info, "screenshot written to '" + expected.string() + "'"), 1);
  RgbaImage image;
  std::string error;
  ASSERT_TRUE(ReadPng(expected.string(), image, error)) << error;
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
  ASSERT_GT(list.size(), size_t(Scenes::ArenaSceneIndex)) << "the menu, the locations, then the arena";
  EXPECT_EQ(list[Scenes::MenuSceneIndex].name, "Menu");
  EXPECT_EQ(list[Scenes::ArenaSceneIndex].name, "Arena");

  World world;
  LogCapture log;
  world.Scenes().SetBuildList(list);
  world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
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

// A minute of the arena per seed, twice each. The autopilot fights: in every
// compared run enemies die, and in some the player dies too, so the hash covers
// deaths, not a scene standing still.
TEST(ProgramRun, AHeadlessMatchWithTheAutopilotRepeatsExactly) {
  struct Outcome {
    int kills = 0;
    bool playerDied = false;
  };
  auto read = [](const std::string& out) {
    Outcome o;
    int soldiers = 0, zombies = 0;
    const size_t at = out.find("match: ");
    if (at != std::string::npos &&
        std::sscanf(out.c_str() + at, "match: %*d shots, %d soldiers and %d zombies killed", &soldiers, &zombies) == 2)
      o.kills = soldiers + zombies;
    o.playerDied = out.find("player dead") != std::string::npos;
    return o;
  };
  std::set<std::string> matches;
  int deaths = 0;
  for (uint32_t seed : {1u, 2u, 3u, 11u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ProgramOptions o;
    o.headless = true;
    o.scene = Scenes::ArenaSceneIndex;
    o.frames = 3600;
    o.seed = seed;
    LogCapture quiet;
    const RunResult first = RunWith(o);
    const RunResult second = RunWith(o);
    ASSERT_NE(first.out.find("match state "), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
    const Outcome outcome = read(first.out);
    EXPECT_GT(outcome.kills, 0) << first.out;
    deaths += outcome.playerDied;
    matches.insert(first.out);
  }
  EXPECT_GT(deaths, 0) << "some seeds' matches end with the player's death";
  EXPECT_LT(deaths, 4) << "and some with the player standing";
  EXPECT_EQ(matches.size(), 4u) << "each seed plays its own match";
}

// A headless run with no scene given starts in the menu and plays a whole match:
// through the menu, into a location, to the end of the match and back. It stops
// once the menu is back, with the match's lines before the hash; the same seed
// gives the same run.
TEST(ProgramRun, AHeadlessRunFromTheMenuPlaysAWholeMatchAndRepeats) {
  ProgramOptions o;
  o.headless = true;
  o.seed = 5;  // a seed that loses
  LogCapture quiet;
  const RunResult first = RunWith(o);
  const RunResult second = RunWith(o);
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.out, second.out);
  int frames = 0;
  ASSERT_EQ(std::sscanf(first.out.c_str(), "brakka: ran %d frames", &frames), 1) << first.out;
  EXPECT_LT(frames, ProgramOptions::DefaultMatchFrames) << "it stopped when the menu was back";
  for (const char* line : {"\nmatch: ", "\nlocation: HILLS (scene 2)\n", "\nphases: menu ", ", landed ", ", end ",
                           ", back ", "\nhits: ", "\ndamage taken: bullet ", "\nresult: died\nmatch state "})
    EXPECT_NE(first.out.find(line), std::string::npos) << line << " in\n" << first.out;
}

// ---- the program binary ----------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int out = -1, err = -1;  // read ends of its stdout and stderr, or -1
};

// Starts the brakka binary with `args`, its stdout and stderr into pipes (or, for
// stdout, into the file `stdoutTo`), with BRAKKA_PREFERENCES set to `prefs`.
Child Start(const std::vector<std::string>& args, const std::string& prefs, const char* stdoutTo = nullptr) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    if (stdoutTo) {
      const int fd = open(stdoutTo, O_WRONLY);
      dup2(fd, 1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    setenv("BRAKKA_PREFERENCES", prefs.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(BRAKKA_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(BRAKKA_PROGRAM, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  c.out = out[0];
  c.err = err[0];
  return c;
}

// Kills and reaps a child that a failed assertion left running.
struct Reaper {
  pid_t& pid;
  ~Reaper() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

// A line of /proc/<pid>/status ("SigCgt", "VmHWM"), or empty.
std::string StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
  return {};
}

// SIGINT or SIGTERM on a headless run: the frame ends, the summary and the hash
// are printed, the settings are left intact and the exit code is the shell's
// 128 + signal. The run is asked for 100 million frames: nothing may be set aside
// for them up front.
TEST(ProgramBinary, ASignalStopsAHeadlessRunWithItsSummary) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TestSupport::TempDir dir("program-signal");
    const std::string prefs = (dir.Path() / "preferences.json").string();
    const std::string saved = "{\n  \"AutoShot\": 0,\n  \"Weapon\": 1\n}\n";
    std::ofstream(prefs) << saved;
    Child c = Start({"--headless", "--scene", std::to_string(Scenes::ArenaSceneIndex), "--frames", "100000000"}, prefs);
    ASSERT_GT(c.pid, 0);
    Reaper reaper{c.pid};
    // Wait until the program catches the signal (its handler is in place).
    const unsigned long long bit = 1ull << (signal - 1);
    bool caught = false;
    for (int i = 0; i < 3000 && !caught; ++i) {
      const std::string mask = StatusField(c.pid, "SigCgt");
      caught = !mask.empty() && (std::stoull(mask, nullptr, 16) & bit);
      if (!caught) usleep(10000);
    }
    ASSERT_TRUE(caught) << "the program never set up its signal handler";
    usleep(200000);  // let it play some frames
    const long peakKb = std::atol(StatusField(c.pid, "VmHWM").c_str());
    kill(c.pid, signal);
    const std::string out = ReadAll(c.out), err = ReadAll(c.err);
    int status = 0;
    ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
    c.pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << out << err;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << out << err;
    EXPECT_NE(out.find("brakka: ran "), std::string::npos) << out;
    EXPECT_NE(out.find("\nmatch: "), std::string::npos) << out;
    EXPECT_NE(out.find("\nmatch state "), std::string::npos) << out;
    std::ifstream in(prefs);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
    EXPECT_LT(peakKb, 200 * 1024) << "memory held at the start of a 100-million-frame run";
  }
}

// A summary that cannot be written is a failure, said on stderr. /dev/full is only
// the output here (a full disk); the game's data stays in the scratch folder.
TEST(ProgramBinary, AnUnwritableOutputFailsTheRun) {
  TestSupport::TempDir dir("program-full");
  Child c = Start({"--headless", "--frames", "5"}, (dir.Path() / "preferences.json").string(), "/dev/full");
  ASSERT_GT(c.pid, 0);
  Reaper reaper{c.pid};
  close(c.out);
  const std::string err = ReadAll(c.err);
  int status = 0;
  ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
  c.pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << err;
  EXPECT_NE(err.find("brakka: could not write the run's summary"), std::string::npos) << err;
}

}  // namespace
