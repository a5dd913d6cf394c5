#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInputBridge.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/AutoLoader.h"
#include "game/input/TouchMode.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/MatchReport.h"

namespace Brakka {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float kHeadlessFrame = 1.0f / 60.0f;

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
    if (renderer.UseWindow(std::move(opened.window))) {
      world.GetModule<Engine::WindowInputBridge>();
      world.GetModule<Engine::EffectsRenderer>();
      world.GetModule<Engine::UIRenderer>();
    } else {
      renderer.UseWindow(nullptr);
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
    // Nobody holds the controls headless: the autopilot plays the match.
    Engine::ScriptedInput autopilot;
    Scenes::ScriptAutopilot(autopilot, count);
    Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
    input.SetSource(&autopilot);
    world.RunFrames(count, kHeadlessFrame);
    input.SetSource(nullptr);
    ran = count;
  } else {
    ran = RunWindowed(world, *renderer.GetWindow(), frames);
  }

  int code = 0;
  if (!options.screenshot.empty()) {
    if (headless) {
      Engine::Log::Warning("brakka: no screenshot: there is no window to draw in.");
      code = 1;
    } else if (!renderer.Screenshot(options.screenshot)) {
      code = 1;  // the renderer said why
    }
  }

  TouchMode::forced = touchWas;

  char line[128];
  std::snprintf(line, sizeof line, "brakka: ran %d frames, %.2f simulated seconds", ran, world.Time().gameTime);
  out << line << '\n';
  if (auto reports = world.ActiveScene().FindComponents<MatchReport>(); !reports.empty()) {
    char hash[64];
    std::snprintf(hash, sizeof hash, "match state %016llx", static_cast<unsigned long long>(reports[0]->StateHash()));
    out << reports[0]->Summary() << '\n' << hash << '\n';
  }
  out << std::flush;
  return code;
}

}  // namespace Brakka
