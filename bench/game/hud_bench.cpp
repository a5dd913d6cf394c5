// One frame of the heads-up display: the player walking on a floor with the full
// display up (radar with 40 marks turning as the player walks, crosshair test,
// health, ammunition, a hit marker and a headshot notice now and then), against
// the same scene without the display. Drawing excluded (headless) and included
// (a window; run it under Xvfb on a server:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/hud_bench
// ). The display's cost is the difference between hud:1 and hud:0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/framework/Events.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/HudRig.h"
#include "game/scenes/PlayerRig.h"
#include "game/ui/hud/Radar.h"
#include "game/ui/hud/RadarableObject.h"

namespace {

constexpr float Dt = 1.0f / 60;
constexpr int kMarks = 40;

// Args: hud (0 none, 1 the full display), drawn (0 headless, 1 in a window).
void BM_HudFrame(benchmark::State& state) {
  const bool hud = state.range(0) != 0, drawn = state.range(1) != 0;
  std::unique_ptr<Engine::Window> window;  // outlives the world, as in the program
  Engine::World world;
  if (drawn) {
    Engine::WindowSettings settings;
    settings.vsync = false;
    Engine::WindowOpenResult opened = Engine::Window::Open(settings);
    if (!opened) {
      state.SkipWithError(("no window: " + opened.error + " (run under xvfb-run)").c_str());
      return;
    }
    window = std::move(opened.window);
    if (!world.GetModule<Engine::Renderer>().DrawInto(window.get())) {
      state.SkipWithError("the renderer could not start");
      return;
    }
    world.GetModule<Engine::UIRenderer>();
  }
  Engine::Scene& scene = world.ActiveScene();
  Brakka::BuildTestFloor(scene, 400);
  Brakka::Scenes::HudRig rig;
  if (hud) rig = Brakka::Scenes::BuildHud(scene);
  Brakka::BuildPlayerRig(scene);
  // Marks on a spiral out to twice the radar's range: some inside, some on the edge.
  for (int i = 0; i < kMarks; ++i) {
    const float a = 0.7f * float(i), r = 2.5f * float(i + 1);
    Engine::Node& post = scene.CreateNode("Post");
    post.SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    if (hud)
      post.AddComponent<Brakka::UI::RadarableObject>(
          [&](Brakka::UI::RadarableObject& o) { o.RadarableImagePrefab = rig.soldierRadarIcon; });
  }

  Brakka::InputController::Reset();
  Brakka::InputController::VerticalMovement = 1;
  Vessik::Core::Events::SceneLoaded.Call();
  world.RunFrames(30, Dt);  // start-up, weapon drawn, marks registered
  if (hud && Brakka::UI::Radar::GetInstance()->RadarableObjectCount() != kMarks) {
    state.SkipWithError("the marks did not register");
    return;
  }
  int frame = 0;
  double gameplay = 0, render = 0, tweens = 0;
  for (auto _ : state) {
    ++frame;
    if (frame % 240 == 0) Brakka::InputController::VerticalMovement = -Brakka::InputController::VerticalMovement;
    Brakka::InputController::HorizontalRotation = 0.5f;  // turning: every mark moves on the disc
    if (frame % 60 == 0) Vessik::Core::Events::EnemyHeadshot.Call();
    if (frame % 30 == 0) Vessik::Core::Events::PlayerChangedHP.Call();
    world.Step(Dt);
    const Engine::FrameProfile& p = world.LastFrameProfile();
    gameplay += p.gameplay;
    render += p.render;
    tweens += p.tweens;
  }
  Brakka::InputController::Reset();
  const double frames = double(state.iterations());
  state.counters["gameplay_us"] = 1e6 * gameplay / frames;
  state.counters["tweens_us"] = 1e6 * tweens / frames;
  state.counters["render_us"] = 1e6 * render / frames;
  if (hud) state.counters["marks"] = Brakka::UI::Radar::GetInstance()->RadarableObjectCount();
}

BENCHMARK(BM_HudFrame)
    ->ArgNames({"hud", "drawn"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
