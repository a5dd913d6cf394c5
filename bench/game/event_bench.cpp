// Raising a game event against the usual alternatives, with 1, 8 and 64 listeners.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <boost/signals2.hpp>

#include "game/framework/Event.h"

namespace {

// Times one raise of an event that reaches every listener, through three dispatch mechanisms. Each
// listener bumps a Counter of its own, and DoNotOptimize keeps that tiny body from being removed,
// so what remains is mostly dispatch cost. Listeners are attached before timing starts and point
// into a vector sized up front, which must not grow afterwards.
struct Counter {
  int hits = 0;
  void Hit() { benchmark::DoNotOptimize(++hits); }
};

void BM_GameEvent(benchmark::State& state) {
  std::vector<Counter> counters(state.range(0));
  Vessik::Core::Event<> event{"Bench"};
  for (auto& c : counters) event += Vessik::Core::Event<>::Listener::Of<&Counter::Hit>(&c);
  for (auto _ : state) event.Call();
  // Counts listener calls, not raises: 10 iterations with 8 listeners make 80 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdFunctionLoop(benchmark::State& state) {
  std::vector<Counter> counters(state.range(0));
  std::vector<std::function<void()>> listeners;
  for (auto& c : counters) listeners.emplace_back([&c] { c.Hit(); });
  for (auto _ : state)
    for (auto& f : listeners) f();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Signals2(benchmark::State& state) {
  std::vector<Counter> counters(state.range(0));
  boost::signals2::signal<void()> signal;
  for (auto& c : counters) signal.connect([&c] { c.Hit(); });
  for (auto _ : state) signal();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_GameEvent)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8)->Arg(64);
