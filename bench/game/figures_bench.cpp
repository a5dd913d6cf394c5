// 50 animated people (the soldiers' five looks, walking and running at different
// paces) in a 1280 x 720 window: milliseconds per frame, draw calls, and the
// allocations of a steady frame (expected 0). The headless case times the
// animators alone (clip sampling, blends, the pose on 17 bones each). Needs a
// display for the drawn case: run it under xvfb-run, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/figures_bench
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/scenes/EnemyAnimatorControllers.h"
#include "game/scenes/HumanoidFigure.h"
#include "support/AllocationCounter.h"
#include "support/AllocationCounterImpl.h"

using namespace Engine;
using namespace Brakka;

namespace {

constexpr int kFigures = 50;

void BuildCrowd(Scene& scene) {
  Node& cam = scene.CreateNode("Main Camera");
  cam.tag = "MainCamera";
  cam.SetPosition({0, 6, -14});
  cam.SetEulerAngles({18, 0, 0});
  cam.AddComponent<Camera>([](Camera& c) { c.background = CameraBackground::SkyGradient; });
  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, -30, 0});
  sun.AddComponent<DirectionalLight>();
  Node& floor = scene.CreateNode("Floor");
  floor.SetLocalScale({4, 1, 4});
  floor.AddComponent<MeshRenderer>([](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Plane;
    m.color = {0.3f, 0.6f, 0.3f};
  });
  const auto controller = BuildSoldierAnimatorController();
  for (int i = 0; i < kFigures; ++i) {
    Node& n = scene.CreateNode("Soldier");
    n.SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, 0, static_cast<float>(i / 10) * 2.2f - 2});
    n.SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    Animator& a = n.AddComponent<Animator>([&](Animator& an) { an.controller = controller; });
    a.SetFloat("Forward", static_cast<float>(i % 11) / 10.0f);
    HumanoidOptions o;
    o.arms = HumanoidArms::HoldingGun;
    o.look = SoldierLook(i);
    BuildHumanoid(n, o);
  }
}

void Measure(benchmark::State& state, World& world) {
  world.RunFrames(30);  // meshes uploaded, animators bound, blends settled
  TestSupport::AllocationCounter counter;
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Draw50AnimatedFigures(benchmark::State& state) {
  WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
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
  BuildCrowd(world.ActiveScene());
  Measure(state, world);
  state.counters["draw_calls"] = renderer.LastFrameStats().drawCalls;
  state.counters["skinned"] = renderer.LastFrameStats().skinnedMeshes;
}

void BM_Animate50FiguresHeadless(benchmark::State& state) {
  World world;
  BuildCrowd(world.ActiveScene());
  Measure(state, world);
}

}  // namespace

BENCHMARK(BM_Draw50AnimatedFigures)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Animate50FiguresHeadless)->Unit(benchmark::kMicrosecond);
