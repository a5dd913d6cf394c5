#include "app/Program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputBridge.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/debug/DebugOverlay.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/AutoLoader.h"
#include "game/input/TouchMode.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/MatchPilot.h"
#include "game/scenes/MatchReport.h"

namespace Brakka {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// The signal that asked a headless run to stop, 0 while none did. The handler
// only sets it: the run ends at the end of its frame, prints its summary and
// exits as a shell expects of a signalled program.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void AskToStop(int signal) { stopSignal = signal; }

// SIGINT and SIGTERM stop a headless run between frames while this lives.
class StopOnSignals {
 public:
  StopOnSignals() {
    stopSignal = 0;
    struct sigaction action{};
    action.sa_handler = &AskToStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    // A shell starts background jobs with SIGINT ignored: Ctrl-C is not theirs.
    if (oldInt_.sa_handler == SIG_IGN) sigaction(SIGINT, &oldInt_, nullptr);
  }
  ~StopOnSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  struct sigaction oldInt_{}, oldTerm_{};
};

// What a run plays and shows besides the game: a recording it replays (its
// frames keep their recorded times), and the debug overlay's key and text.
struct RunExtras {
  const Engine::InputReplay* replay = nullptr;
  int debugEvery = 0;          // headless: print the overlay's text every N frames
  std::ostream* debugOut = nullptr;

  float FrameTime(int frame, float otherwise) const { return replay ? replay->FrameDelta(frame) : otherwise; }
  // After each frame; F3 read from the input is the only per-frame work while the overlay is off.
  void AfterFrame(Engine::World& world, Engine::InputSystem& input, int ran) const {
    if (input.KeyPressed(Debug::DebugOverlay::ToggleKey)) Debug::DebugOverlay::Toggle(world);
    if (debugEvery > 0 && ran % debugEvery == 0 && Debug::DebugOverlay::IsShown(world))
      *debugOut << Debug::DebugOverlay::Find(world)->Text();
  }
};

// Runs headless frames until `frames` ran, a signal asked to stop or `done`
// (when given) says the run is over. Returns the frames run.
int RunHeadless(Engine::World& world, int frames, const RunExtras& extras,
                const std::function<bool()>& done = {}) {
  const StopOnSignals signals;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  int ran = 0;
  while (ran < frames && stopSignal == 0) {
    world.Step(extras.FrameTime(ran, kHeadlessFrame));
    ++ran;
    extras.AfterFrame(world, input, ran);
    if (done && done()) break;
  }
  return ran;
}

// Steps the world on the real clock until the window closes or `frames` ran
// (0: no limit). Returns the frames run.
int RunWindowed(Engine::World& world, Engine::Window& window, int frames, const RunExtras& extras) {
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  int ran = 0;
  SteadyClock::time_point last = SteadyClock::now();
  SteadyClock::time_point deadline = last;
  while (!window.QuitRequested() && !world.Notices().QuitRequested() && (frames == 0 || ran < frames)) {
    const SteadyClock::time_point now = SteadyClock::now();
    const float delta = extras.FrameTime(ran, std::chrono::duration<float>(now - last).count());
    last = now;
    world.Step(delta);
    ++ran;
    extras.AfterFrame(world, input, ran);

    // A minimised window swaps nothing, so nothing waits for the display: pace
    // toward the target then too (60 when the game asks for no limit).
    // A replay keeps the pace it was recorded at.
    int target = extras.replay ? static_cast<int>(1.0f / std::max(delta, 1e-3f) + 0.5f) : world.Time().targetFrameRate;
    if (target <= 0 && window.IsMinimized()) target = 60;
    if (target <= 0) continue;
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / target));
    deadline += period;
    const SteadyClock::time_point end = SteadyClock::now();
    if (deadline > end)
      std::this_thread::sleep_until(deadline);
    else
      deadline = end;  // behind: start counting again rather than rushing to catch up
  }
  return ran;
}

}  // namespace

int RunProgram(const ProgramOptions& given, std::vector<Engine::SceneEntry> buildList, std::ostream& out) {
  ProgramOptions options = given;
  // A replay brings its seed, its first scene and its frames; a file that cannot
  // be played stops the run before anything starts.
  std::unique_ptr<Engine::InputReplay> replay;
  if (!options.replay.empty()) {
    Engine::InputReplay::Loaded loaded = Engine::InputReplay::Load(options.replay, ProgramVersion);
    if (!loaded.replay) {
      Engine::Log::Error("brakka: " + loaded.error);
      return 2;
    }
    replay = std::move(loaded.replay);
    if (replay->Header().scene >= static_cast<int>(buildList.size())) {
      Engine::Log::Error("brakka: cannot replay '" + options.replay + "': it starts in scene " +
                         std::to_string(replay->Header().scene) + ", which this build list does not have.");
      return 2;
    }
    options.seed = replay->Header().seed;
    options.scene = replay->Header().scene;
    const int recorded = static_cast<int>(replay->FrameCount());
    if (recorded == 0) {
      Engine::Log::Error("brakka: cannot replay '" + options.replay + "': it holds no frames.");
      return 2;
    }
    options.frames = options.frames > 0 ? std::min(options.frames, recorded) : recorded;
  }
  Engine::Random::Seed(options.seed);

  bool headless = options.headless;
  Engine::WindowOpenResult opened;
  if (!headless) {
    Engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    opened = Engine::Window::Open(settings);
    if (!opened) {
      Engine::Log::Info("brakka: no window (" + opened.error + "); running headless.");
      headless = true;
    }
  }

  Engine::World world;
  Engine::Renderer& renderer = world.GetModule<Engine::Renderer>();
  world.GetModule<Engine::InputSystem>();
  if (opened) {
    if (renderer.DrawInto(opened.window.get())) {
      world.GetModule<Engine::WindowInputBridge>().Attach(opened.window.get());
      // Only a player at the window gets a pad: a headless run is the autopilot's.
      world.GetModule<Engine::GamepadSystem>().Start();
      world.GetModule<Engine::EffectsRenderer>();
      world.GetModule<Engine::UIRenderer>();
    } else {
      opened.window.reset();
      Engine::Log::Info("brakka: the renderer could not start (see above); running headless.");
      headless = true;
    }
  }

  // Touch needs someone touching: headless, the autopilot plays with the keyboard.
  if (options.touch && headless)
    Engine::Log::Info("brakka: --touch has no effect headless; the autopilot plays with the keyboard.");
  const bool touchWas = TouchMode::forced;
  TouchMode::forced = options.touch && !headless;
  if (Engine::WindowInputBridge* bridge = world.FindModule<Engine::WindowInputBridge>())
    bridge->SetMouseAsFinger(TouchMode::forced);

  Engine::AudioSettings audio;
  audio.muted = options.mute || headless;
  audio.mutedReason = headless ? "headless runs are silent by design" : "the --mute flag";
  Engine::AudioSystem& sound = world.GetModule<Engine::AudioSystem>();
  sound.Configure(audio);
  sound.IsSilent();  // opens the output now, so that a missing device is reported at start-up

  Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
  // The start-up set-up runs once per process, but the application object lives
  // in a world: a second run in the same process (the tests) needs its own, or
  // no scene load is announced and the menu never opens.
  if (world.PersistentScene().FindComponents<Vessik::Core::ApplicationManager>().empty())
    Vessik::Core::ApplicationManagerLoader::Initialise();

  const int sceneCount = static_cast<int>(buildList.size());
  world.Scenes().SetBuildList(std::move(buildList));
  // A whole match from the menu (asked for, or a window that would not open).
  ProgramOptions asRun = options;
  asRun.headless = headless;
  const bool wholeMatch = asRun.WholeMatch();
  MatchReport* matchReport = nullptr;
  if (wholeMatch) {
    // The menu stands still while it sees no network; a simulated match must not
    // depend on the machine's, so headless runs are always connected.
    world.Notices().OverrideReachability(true);
    // The report outlives the scenes: the menu, the location, the menu again.
    Engine::Node& node = world.PersistentScene().CreateNode("MatchReport");
    matchReport = &node.AddComponent<MatchReport>([](MatchReport& r) { r.followPlayer = true; });
  }
  if (options.scene >= 0 && options.scene < sceneCount) world.Scenes().LoadScene(options.scene);

  // Recording: what the source delivers each frame, and the window's events.
  Engine::InputRecorder recorder(world);
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  if (!options.record.empty()) {
    const Engine::RecordingHeader header{ProgramVersion, options.seed, options.scene, input.ScreenSize()};
    if (std::string error = recorder.Open(options.record, header); !error.empty()) {
      Engine::Log::Error("brakka: " + error + ".");
      return 2;
    }
    if (opened) {
      input.SetSource(&recorder);
      Engine::Window& window = *opened.window;
      window.SetEventCallback([&recorder, &window](const Engine::WindowEvent& e) {
        recorder.CaptureWindowEvent(e, {float(window.DrawableWidth()), float(window.DrawableHeight())});
      });
    }
  }
  if (replay) {
    // The recording's input only: the window still shows the game and can be closed.
    world.GetModule<Engine::WindowInputBridge>().Attach(nullptr);
    input.SetScreenSize(replay->Header().screenSize);
    replay->SetWindowSink([&world](const Engine::WindowEvent& e, Engine::Vector2 size) {
      world.GetModule<Engine::WindowInputBridge>().Handle(e, size);
    });
    input.SetSource(replay.get());
  }
  if (options.debug) Debug::DebugOverlay::Show(world);
  const RunExtras extras{replay.get(), headless ? options.debugEvery : 0, &out};

  int code = 0;
  int ran = 0;
  const int frames = asRun.FramesToRun();
  if (headless) {
    const int count = frames > 0 ? frames : ProgramOptions::DefaultHeadlessFrames;
    // Nobody holds the controls headless: the autopilot plays the match, deciding
    // each frame's input from what it sees, so it holds nothing per frame to come.
    // A whole match from the menu has its own pilot; a location, the autopilot.
    std::optional<Scenes::MatchPilot> pilot;
    std::optional<Scenes::Autopilot> autopilot;
    Engine::InputSource* player = wholeMatch ? static_cast<Engine::InputSource*>(&pilot.emplace(world, options.seed))
                                             : &autopilot.emplace(world, options.seed);
    if (recorder.IsOpen()) {
      recorder.SetInner(player);
      input.SetSource(&recorder);
    } else if (!replay) {  // a replay holds the controls itself
      input.SetSource(player);
    }
    std::function<bool()> done;
    if (pilot) done = [&pilot] { return pilot->Done(); };
    ran = RunHeadless(world, count, extras, done);
    input.SetSource(nullptr);
  } else {
    ran = RunWindowed(world, *opened.window, frames, extras);
    opened.window->SetEventCallback(nullptr);
    input.SetSource(nullptr);
  }
  if (recorder.IsOpen()) {
    if (std::string error = recorder.Finish(); !error.empty()) {
      Engine::Log::Error("brakka: " + error + "; the recording is incomplete.");
      code = 1;
    }
  }

  if (!options.screenshot.empty()) {
    // Relative to the folder the program was started from, and named in full, so
    // the message says where to look.
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(options.screenshot, ec);
    if (ec) target = options.screenshot;
    if (headless) {
      Engine::Log::Warning("brakka: no screenshot: there is no window to draw in; '" + target.string() +
                           "' was not written.");
      code = 1;
    } else if (!renderer.Screenshot(target.lexically_normal().string())) {
      code = 1;  // the renderer said why
    }
  }

  TouchMode::forced = touchWas;

  char line[128];
  std::snprintf(line, sizeof line, "brakka: ran %d frames, %.2f simulated seconds", ran, world.Time().gameTime);
  out << line << '\n';
  // Every run ends with a summary and a hash, a scene without a match included.
  auto reports = world.ActiveScene().FindComponents<MatchReport>();
  const MatchReport* report = matchReport ? matchReport : (reports.empty() ? nullptr : reports[0]);
  char hash[64];
  std::snprintf(hash, sizeof hash, "match state %016llx",
                static_cast<unsigned long long>(MatchReport::StateHashOf(world.ActiveScene(), report)));
  // Headless, the overlay's text comes last but for the hash, unless it was printed as the run went.
  if (headless && options.debug && extras.debugEvery == 0 && Debug::DebugOverlay::IsShown(world))
    out << Debug::DebugOverlay::Find(world)->Text();
  out << MatchReport::SummaryOf(report) << '\n';
  if (matchReport) out << matchReport->MatchLines();
  out << hash << '\n';
  errno = 0;
  out << std::flush;
  if (!out) {
    const int err = errno;
    Engine::Log::Error(std::string("brakka: could not write the run's summary to the output") +
                       (err ? std::string(" (") + std::strerror(err) + ")" : std::string()) +
                       "; the run's result is lost.");
    return 1;
  }
  if (stopSignal != 0) return 128 + stopSignal;  // as a shell reports a program ended by a signal
  return code;
}

}  // namespace Brakka
