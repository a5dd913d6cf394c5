// Frames of 200 lit boxes on a floor with a small HUD, in a 1280 x 720 window,
// with and without multisampling; the boxes share one mesh (as a location's
// walls and crates do, drawn together) or each has its own copy (one draw each).
// The time column is milliseconds per frame (wall clock: the software renderer
// works in threads of its own); fps is its inverse. Needs a display: run it
// under xvfb-run for the software renderer, e.g.
//   xvfb-run -a build/release/bench/render_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

void BuildScene(Scene& scene, bool shared) {
  Node& cam = scene.CreateNode("Main Camera");
  cam.tag = "MainCamera";
  cam.SetPosition({0, 12, -22});
  cam.SetEulerAngles({28, 0, 0});
  cam.AddComponent<Camera>([](Camera& c) { c.background = CameraBackground::SkyGradient; });
  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, -30, 0});
  sun.AddComponent<DirectionalLight>();
  Node& floor = scene.CreateNode("Floor");
  floor.SetLocalScale({6, 1, 6});
  floor.AddComponent<MeshRenderer>([](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Plane;
    m.color = {0.3f, 0.6f, 0.3f};
  });
  for (int i = 0; i < 200; ++i) {
    Node& box = scene.CreateNode("Box");
    box.SetPosition({float(i % 20) * 2.0f - 19.0f, 0.5f, float(i / 20) * 2.0f - 4.0f});
    box.SetEulerAngles({0, float(i * 17 % 90), 0});
    box.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
      m.color = {0.5f + 0.5f * float(i % 2), 0.4f, 0.3f};
      if (!shared) m.mesh = std::make_shared<Mesh>(Mesh::Primitive(PrimitiveMesh::Box));
    });
  }
}

class Hud : public Behaviour {
 public:
  void OnFrame() override {
    Overlay2D& o = GetWorld().GetModule<Renderer>().Overlay();
    o.FillRoundedRect({20, 20, 260, 40}, 10, {0, 0, 0, 0.5f});
    o.Text("Health 100   Ammo 30 / 90", ScreenRect{20, 20, 260, 40}, TextStyle{});
  }
};

void BM_Draw200Boxes(benchmark::State& state) {
  WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  settings.msaaSamples = int(state.range(0));
  WindowOpenResult opened = Window::Open(settings);
  if (!opened) {
    state.SkipWithError(("no window (run under xvfb-run): " + opened.error).c_str());
    return;
  }
  World world;
  Renderer& renderer = world.GetModule<Renderer>();
  {
    LogCapture quiet;
    renderer.DrawInto(opened.window.get());
  }
  BuildScene(world.ActiveScene(), state.range(1) != 0);
  world.ActiveScene().CreateNode("HUD").AddComponent<Hud>();
  world.RunFrames(3);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = renderer.LastFrameStats().drawCalls;
  state.counters["instanced_groups"] = renderer.LastFrameStats().instancedGroups;
}

}  // namespace

BENCHMARK(BM_Draw200Boxes)
    ->ArgsProduct({{0, 4}, {1, 0}})
    ->ArgNames({"msaa", "shared"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
