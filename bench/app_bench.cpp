// The cost of turning widget trees into overlay geometry each frame: N widgets
// (an image, and on every fourth a label) under one canvas, walked and queued by
// the UI renderer, without the GL drawing that follows. Needs a display (the
// overlay records only with a window): run it under xvfb-run, e.g.
//   xvfb-run -a build/release/bench/app_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

using namespace Engine;

namespace {

void BM_UIWidgetsToOverlay(benchmark::State& state) {
  const int widgets = static_cast<int>(state.range(0));
  WindowSettings settings;
  settings.vsync = false;
  WindowOpenResult opened = Window::Open(settings);
  if (!opened) {
    state.SkipWithError(("no window: " + opened.error).c_str());
    return;
  }
  World world;
  Renderer& renderer = world.GetModule<Renderer>();
  {
    LogCapture quiet;
    renderer.DrawInto(opened.window.get());
  }
  UIRenderer& ui = world.GetModule<UIRenderer>();
  Node& canvas = world.ActiveScene().CreateNode("HUD");
  canvas.AddComponent<Canvas>();
  const Sprite sprites[] = {Sprite::Box(), Sprite::RoundedBox(6), Sprite::Circle(), Sprite::Ring(4)};
  for (int i = 0; i < widgets; ++i) {
    Node& n = world.ActiveScene().CreateNode("Widget", &canvas);
    n.AddComponent<RectTransform>([&](RectTransform& t) {
      t.anchorMin = t.anchorMax = {0, 0};
      t.anchoredPosition = {float(i % 20) * 60 + 30, float(i / 20) * 40 + 20};
      t.sizeDelta = {50, 30};
    });
    n.AddComponent<Image>([&](Image& im) {
      im.sprite = sprites[i % 4];
      im.color = {0.2f, 0.3f, 0.4f, 0.8f};
    });
    if (i % 4 == 0) n.AddComponent<Text>([](Text& t) { t.text = "Ammo 30"; t.fontSize = 14; });
  }
  world.Step(1.0f / 60);  // glyphs and buffers fill once
  for (auto _ : state) {
    renderer.Overlay().Clear();
    ui.Render();
    benchmark::DoNotOptimize(renderer.Overlay().Vertices().data());
  }
  state.counters["vertices"] = double(renderer.Overlay().Vertices().size());
  state.SetItemsProcessed(state.iterations() * widgets);
}
BENCHMARK(BM_UIWidgetsToOverlay)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
