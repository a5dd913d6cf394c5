// Frames per second of the windowed arena (run it under Xvfb on a server:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/arena_bench
// ) and where each frame's time goes: gameplay behaviours, physics, navigation,
// animation and effects, and drawing; and a frame's draw calls, meshes drawn and
// meshes left out as outside the view. The autopilot plays while it runs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "game/framework/AutoLoader.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/BuildList.h"
#include "ScratchPreferences.h"

namespace {

BenchSupport::ScratchPreferences scratchPreferences;

// Argument: 0 draws everything; 1 without the sun's shadows; 2 without shadows and fog.
void BM_WindowedArenaFrame(benchmark::State& state) {
  Engine::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  Engine::WindowOpenResult opened = Engine::Window::Open(settings);
  if (!opened) {
    state.SkipWithError(("no window: " + opened.error + " (run under xvfb-run)").c_str());
    return;
  }
  Engine::World world;
  Engine::Renderer& renderer = world.GetModule<Engine::Renderer>();
  if (!renderer.DrawInto(opened.window.get())) {
    state.SkipWithError("the renderer could not start");
    return;
  }
  renderer.settings.shadows = state.range(0) < 1;
  renderer.settings.fog = state.range(0) < 2;
  world.GetModule<Engine::EffectsRenderer>();
  world.GetModule<Engine::UIRenderer>();
  Engine::AudioSettings audio;
  audio.muted = true;
  world.GetModule<Engine::AudioSystem>().Configure(audio);
  Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
  world.Scenes().SetBuildList(Brakka::Scenes::BuildList());
  world.Scenes().LoadScene(Brakka::Scenes::ArenaSceneIndex);

  Brakka::Scenes::Autopilot autopilot(world, 1);
  world.GetModule<Engine::InputSystem>().SetSource(&autopilot);
  world.SetProfiling(true);
  world.RunFrames(30);  // settle: navigation mesh, first uploads

  const Engine::Module* nav = world.FindModule<Engine::NavMesh>();
  double total = 0, gameplay = 0, physicsTime = 0, navTime = 0, simulate = 0, render = 0;
  double drawCalls = 0, meshes = 0, culled = 0, overlayVertices = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    const Engine::FrameProfile& p = world.LastFrameProfile();
    total += p.total;
    gameplay += p.gameplay;
    physicsTime += p.physics;
    navTime += p.ModuleTime(nav);
    simulate += p.simulate;
    render += p.render;
    const Engine::RenderStats& drawn = renderer.LastFrameStats();
    drawCalls += drawn.drawCalls;
    meshes += drawn.meshes;
    culled += drawn.culled;
    overlayVertices += drawn.overlayVertices;
  }
  world.GetModule<Engine::InputSystem>().SetSource(nullptr);
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = frames / total;
  state.counters["ms_per_frame"] = 1000.0 * total / frames;
  state.counters["gameplay_%"] = 100.0 * gameplay / total;
  state.counters["physics_%"] = 100.0 * physicsTime / total;
  state.counters["navigation_%"] = 100.0 * navTime / total;
  state.counters["anim_fx_%"] = 100.0 * (simulate - navTime) / total;
  state.counters["render_%"] = 100.0 * render / total;
  state.counters["draw_calls"] = drawCalls / frames;
  state.counters["meshes"] = meshes / frames;
  state.counters["culled"] = culled / frames;
  state.counters["overlay_vertices"] = overlayVertices / frames;
}

}  // namespace

BENCHMARK(BM_WindowedArenaFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(600);
