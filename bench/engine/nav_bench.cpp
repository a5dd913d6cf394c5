// The crowd's cost per frame: agents crossing a 60 x 60 m yard strewn with
// crates, all at once and in both directions, so they meet and steer round one
// another in the middle. Also the cost of planning one destination across it.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/nav/NavTestWorld.h"

using namespace Engine;
using namespace NavTest;

namespace {

struct Yard {
  World world;
  Scene& scene = world.ActiveScene();
  NavMesh& nav = world.GetModule<NavMesh>();
  std::vector<NavAgent*> agents;
  std::vector<Vector3> homes;

  explicit Yard(int agentCount) {
    Log::SetMinimumLevel(LogLevel::Warning);
    AddFloor(scene, 60);
    for (int i = 0; i < 12; ++i) {
      const float x = -20.0f + 8.0f * static_cast<float>(i % 6) + (i / 6 ? 4.0f : 0.0f);
      AddBox(scene, "Crate", {x, 1, i / 6 ? 5.0f : -5.0f}, {2, 2, 2}, {0, 30.0f * static_cast<float>(i), 0});
    }
    nav.Build(scene);
    // Two files facing each other across the yard.
    for (int i = 0; i < agentCount; ++i) {
      const float x = -24.0f + 48.0f * static_cast<float>(i / 2 % 50) / 49.0f;
      const float z = (i % 2 ? 1.0f : -1.0f) * (24.0f - static_cast<float>(i / 100) * 2.0f);
      homes.push_back({x, 0, z});
      agents.push_back(&AddAgent(scene, homes.back()));
    }
  }

  // Everyone heads for the mirror of where they started.
  void Cross(bool out) {
    for (size_t i = 0; i < agents.size(); ++i) {
      const Vector3 home = homes[i];
      agents[i]->SetDestination(out ? Vector3{home.x, 0, -home.z} : home);
    }
  }
};

void CrowdFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Yard yard(count);
  yard.Cross(true);
  int frame = 0;
  bool out = true;
  for (auto _ : state) {
    yard.nav.Simulate(kFrame, kFrame);
    // Most have arrived after 15 s: send them back (untimed).
    if (++frame % 900 == 0) {
      state.PauseTiming();
      out = !out;
      yard.Cross(out);
      state.ResumeTiming();
    }
  }
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CrowdFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

void SetDestinationAcrossTheYard(benchmark::State& state) {
  Yard yard(1);
  NavAgent& agent = *yard.agents[0];
  bool out = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(agent.SetDestination(out ? Vector3{20, 0, 24} : Vector3{-20, 0, -24}));
    out = !out;
  }
}
BENCHMARK(SetDestinationAcrossTheYard)->Unit(benchmark::kMicrosecond);

}  // namespace
