// 500 tweens advancing one frame: our TweenSystem against Debian's tweeny and a
// hand-written lerp loop, on the same targets and curves. Every tween loops
// without end (1 s at 60 frames a second), so each iteration is a steady-state
// frame including the occasional restart. Read "ns_per_tween"; compare within one
// run (the machine's load moves all of them), e.g. with
//   taskset -c 2 tween_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

namespace {

// Each benchmark times one whole frame over kTweens items: advance elapsed time, restart finished
// items, ease, write the target. The cases form two groups, one float with a linear curve and
// three floats written to a node's local position with a quadratic curve. Set-up stays outside the
// timed loop, and every case ends in Report, so the figures share one scale.
constexpr int kTweens = 500;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDuration = 1.0f;

// The counter multiplies kTweens by the iterations, divides by the time and inverts the result,
// giving seconds per tween. The console adds an SI prefix, so 3n means 3 ns.
void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["ns_per_tween"] =
      benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

float InOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  t = 2.0f - 2.0f * t;
  return 1.0f - 0.5f * t * t;
}

// ---- one float, linear ------------------------------------------------------------------------------

void BM_OneFloat_Lerp(benchmark::State& state) {
  struct Item {
    float* target;
    float from, to, elapsed, duration;
  };
  std::vector<float> values(kTweens);
  std::vector<Item> items;
  // Each item keeps a raw pointer into values, so that vector must not be resized after this.
  for (int i = 0; i < kTweens; ++i) items.push_back({&values[i], 0.0f, 1.0f, 0.0f, kDuration});
  for (auto _ : state) {
    for (Item& it : items) {
      it.elapsed += kFrame;
      // Subtracting, rather than setting to zero, carries the overshoot into the next loop. One
      // subtraction is enough only while kFrame is shorter than the duration.
      if (it.elapsed >= it.duration) it.elapsed -= it.duration;
      const float t = it.elapsed / it.duration;
      *it.target = it.from + (it.to - it.from) * t;
    }
    // These two calls make the compiler treat the floats as read, so it can't drop the stores as
    // dead work.
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  Report(state);
}

void BM_OneFloat_Ours(benchmark::State& state) {
  World world;
  TweenSystem& tweens = world.GetModule<TweenSystem>();
  std::vector<float> values(kTweens);
  for (float& v : values) tweens.Float(&v, 1.0f, kDuration).SetLoops(-1).SetEase(Ease::Linear);
  for (auto _ : state) {
    // Calls the module directly instead of stepping the world, so no other module's work enters
    // the time.
    tweens.LateSimulate(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  Report(state);
}

void BM_OneFloat_Tweeny(benchmark::State& state) {
  std::vector<float> values(kTweens);
  std::vector<tweeny::tween<float>> items;
  for (int i = 0; i < kTweens; ++i)
    items.push_back(tweeny::from(0.0f)
                        .to(1.0f)
                        .during(static_cast<uint32_t>(kDuration * 1000))
                        .via(tweeny::easing::linear));
  // Steps here are whole milliseconds, so a loop takes 63 frames (62 * 16 = 992, still short of
  // 1000) instead of about 60.
  const int32_t frameMs = 16;
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      auto& t = items[i];
      // Progress stops at 1, so the restart happens on the frame after the end and drops any
      // overshoot. The true suppresses tweeny's callbacks.
      if (t.progress() >= 1.0f) t.seek(0.0f, true);
      values[i] = t.step(frameMs, true);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  Report(state);
}

// ---- three floats (a node's local position), quadratic in-out ----------------------------------------

struct Nodes {
  World world;
  // Borrowed pointers to nodes in the world's active scene, usable only while world lives and the
  // nodes are not destroyed.
  std::vector<Node*> nodes;
  Nodes() {
    for (int i = 0; i < kTweens; ++i) nodes.push_back(&world.ActiveScene().CreateNode("n"));
  }
};

void BM_ThreeFloats_Lerp(benchmark::State& state) {
  Nodes scene;
  struct Item {
    Node* target;
    Vector3 from, to;
    float elapsed, duration;
  };
  std::vector<Item> items;
  for (Node* n : scene.nodes) items.push_back({n, Vector3::Zero(), {1, 2, 3}, 0.0f, kDuration});
  for (auto _ : state) {
    for (Item& it : items) {
      it.elapsed += kFrame;
      if (it.elapsed >= it.duration) it.elapsed -= it.duration;
      const float k = InOutQuad(it.elapsed / it.duration);
      it.target->SetLocalPosition(it.from + (it.to - it.from) * k);
    }
    benchmark::ClobberMemory();
  }
  Report(state);
}

// The same loop with the liveness check every safe tween of a node needs.
void BM_ThreeFloats_LerpChecked(benchmark::State& state) {
  Nodes scene;
  struct Item {
    Ref<Node> target;
    Vector3 from, to;
    float elapsed, duration;
  };
  std::vector<Item> items;
  for (Node* n : scene.nodes) items.push_back({n, Vector3::Zero(), {1, 2, 3}, 0.0f, kDuration});
  for (auto _ : state) {
    for (Item& it : items) {
      // The reference is resolved anew every frame, and a null result skips the item with its
      // clock unchanged. The loop destroys no node, so the gap to BM_ThreeFloats_Lerp is the price
      // of the check alone.
      Node* n = it.target.Get();
      if (!n) continue;
      it.elapsed += kFrame;
      if (it.elapsed >= it.duration) it.elapsed -= it.duration;
      const float k = InOutQuad(it.elapsed / it.duration);
      n->SetLocalPosition(it.from + (it.to - it.from) * k);
    }
    benchmark::ClobberMemory();
  }
  Report(state);
}

void BM_ThreeFloats_Ours(benchmark::State& state) {
  Nodes scene;
  TweenSystem& tweens = scene.world.GetModule<TweenSystem>();
  for (Node* n : scene.nodes) tweens.MoveLocal(n, {1, 2, 3}, kDuration).SetLoops(-1).SetEase(Ease::InOutQuad);
  for (auto _ : state) {
    tweens.LateSimulate(kFrame, kFrame);
    benchmark::ClobberMemory();
  }
  Report(state);
}

void BM_ThreeFloats_Tweeny(benchmark::State& state) {
  Nodes scene;
  std::vector<tweeny::tween<float, float, float>> items;
  for (int i = 0; i < kTweens; ++i)
    items.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                        .to(1.0f, 2.0f, 3.0f)
                        .during(static_cast<uint32_t>(kDuration * 1000))
                        .via(tweeny::easing::quadraticInOut));
  const int32_t frameMs = 16;
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      auto& t = items[i];
      if (t.progress() >= 1.0f) t.seek(0.0f, true);
      // Values of one type come back as an array in the order given to from(), here x, y, z.
      const std::array<float, 3>& v = t.step(frameMs, true);
      scene.nodes[i]->SetLocalPosition({v[0], v[1], v[2]});
    }
    benchmark::ClobberMemory();
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_OneFloat_Lerp);
BENCHMARK(BM_OneFloat_Ours);
BENCHMARK(BM_OneFloat_Tweeny);
BENCHMARK(BM_ThreeFloats_Lerp);
BENCHMARK(BM_ThreeFloats_LerpChecked);
BENCHMARK(BM_ThreeFloats_Ours);
BENCHMARK(BM_ThreeFloats_Tweeny);
