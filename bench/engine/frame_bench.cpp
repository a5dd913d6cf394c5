// The frame loop's own cost: one World::Step over many behaviours whose hooks do
// nothing, so what is measured is the loop's dispatch (the per-behaviour checks and
// virtual calls of OnPhysicsStep, OnFrame and OnAfterFrame), not gameplay.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace {

class IdleBehaviour : public Engine::Behaviour {
 public:
  void OnFrame() override {}
  void OnAfterFrame() override {}
};

// Args: nodes, behaviours per node.
void BM_WorldStep(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  const int perNode = static_cast<int>(state.range(1));
  Engine::World world;
  for (int i = 0; i < nodes; ++i) {
    Engine::Node& node = world.ActiveScene().CreateNode("Node");
    for (int k = 0; k < perNode; ++k) node.AddComponent<IdleBehaviour>();
  }
  world.Step(1.0f / 60.0f);  // OnStart runs once, outside the measurement
  for (auto _ : state) world.Step(1.0f / 60.0f);
  const double behaviours = static_cast<double>(nodes) * perNode;
  state.counters["behaviours"] = behaviours;
  // Inverted rate: seconds of CPU per behaviour per step.
  state.counters["per_behaviour"] =
      benchmark::Counter(behaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WorldStep)->ArgNames({"nodes", "perNode"})->Args({10000, 1})->Args({1000, 10})->Unit(benchmark::kMicrosecond);

}  // namespace
