#include "app/Program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputBridge.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/framework/AutoLoader.h"
#include "game/scenes/Autopilot.h"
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

// Runs headless frames until `frames` ran or a signal asked to stop. Returns the
// frames run.
int RunHeadless(Engine::World& world, int frames) {
  const StopOnSignals signals;
  int ran = 0;
  while (ran < frames && stopSignal == 0) {
    world.Step(kHeadlessFrame);
    ++ran;
  }
  return ran;
}

// Steps the world on the real clock until the window closes or `frames` ran
// (0: no limit). Returns the frames run.
int RunWindowed(Engine::World& world, Engine::Window& window, int frames) {
  int ran = 0;
  SteadyClock::time_point last = SteadyClock::now();
  SteadyClock::time_point deadline = last;
  while (!window.QuitRequested() && !world.Notices().QuitRequested() && (frames == 0 || ran < frames)) {
    const SteadyClock::time_point now = SteadyClock::now();
    const float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    world.Step(delta);
    ++ran;

    // A minimised window swaps nothing, so nothing waits for the display: pace
    // toward the target then too (60 when the game asks for no limit).
    int target = world.Time().targetFrameRate;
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

int RunProgram(const ProgramOptions& options, std::vector<Engine::SceneEntry> buildList, std::ostream& out) {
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

  Engine::AudioSettings audio;
  audio.muted = options.mute || headless;
  audio.mutedReason = headless ? "headless runs are silent by design" : "the --mute flag";
  Engine::AudioSystem& sound = world.GetModule<Engine::AudioSystem>();
  sound.Configure(audio);
  sound.IsSilent();  // opens the output now, so that a missing device is reported at start-up

  Vessik::Core::AutoLoader::LoadAutoLoadableObjects();

  const int sceneCount = static_cast<int>(buildList.size());
  world.Scenes().SetBuildList(std::move(buildList));
  if (options.scene >= 0 && options.scene < sceneCount) world.Scenes().LoadScene(options.scene);

  int ran = 0;
  const int frames = options.FramesToRun();
  if (headless) {
    const int count = frames > 0 ? frames : ProgramOptions::DefaultHeadlessFrames;
    // Nobody holds the controls headless: the autopilot plays the match, deciding
    // each frame's input from what it sees, so it holds nothing per frame to come.
    Scenes::Autopilot autopilot(world, options.seed);
    Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
    input.SetSource(&autopilot);
    ran = RunHeadless(world, count);
    input.SetSource(nullptr);
  } else {
    ran = RunWindowed(world, *opened.window, frames);
  }

  int code = 0;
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

  char line[128];
  std::snprintf(line, sizeof line, "brakka: ran %d frames, %.2f simulated seconds", ran, world.Time().gameTime);
  out << line << '\n';
  // Every run ends with a summary and a hash, a scene without a match included.
  auto reports = world.ActiveScene().FindComponents<MatchReport>();
  const MatchReport* report = reports.empty() ? nullptr : reports[0];
  char hash[64];
  std::snprintf(hash, sizeof hash, "match state %016llx",
                static_cast<unsigned long long>(MatchReport::StateHashOf(world.ActiveScene(), report)));
  out << MatchReport::SummaryOf(report) << '\n' << hash << '\n';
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
