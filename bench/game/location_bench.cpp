// The two locations, headless. For each of them:
//  - BM_LocationLoad: one load as the menu's choice causes it: the scene's
//    builder (terrain, buildings, the whole match), the navigation mesh built
//    from its static colliders, and the first frame. One iteration is one load.
//  - BM_LocationLoadInBackground: the same load as the menu makes it, spread over
//    frames; counters give the frames it took and the longest of them.
//  - BM_LocationMatchFrame: one frame of the match on the ground: the player
//    landed and firing (bullets in flight), the location's soldiers and zombies
//    patrolling and fighting, the cars, the HUD, the zone, the waves and the
//    parachutists. Set-up plays the plane ride and the descent first.
// Counters: the navigation mesh's polygons, its build alone (nav_ms) and the
// scene's nodes. The match frame also says where its time goes: each stage's
// share of the frame (frame profiling on, a hundred clock reads a frame) and the
// share of the modules that cost most, by type name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "game/debug/DebugText.h"
#include "game/framework/AutoLoader.h"
#include "game/input/InputController.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/BuildList.h"
#include "ScratchPreferences.h"

namespace {

BenchSupport::ScratchPreferences scratchPreferences;
constexpr float kFrame = 1.0f / 60.0f;

// Once a world exists: the application object and the tweening set-up, as at launch.
void Launch() {
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
}

// A fresh world at launch with the game's build list, for one load.
std::unique_ptr<Engine::World> LaunchedWorld() {
  Brakka::InputController::Reset();
  auto world = std::make_unique<Engine::World>();
  Launch();
  world->Scenes().SetBuildList(Brakka::Scenes::BuildList());
  return world;
}

// The frame profile's stages summed over the measured frames.
struct StageTimes {
  double platform = 0, physics = 0, gameplay = 0, simulate = 0, tweens = 0, render = 0, endOfFrame = 0, total = 0;
  void Add(const Engine::FrameProfile& p) {
    platform += p.platform;
    physics += p.physics;
    gameplay += p.gameplay;
    simulate += p.simulate;
    tweens += p.tweens;
    render += p.render;
    endOfFrame += p.endOfFrame;
    total += p.total;
  }
  void Report(benchmark::State& state) const {
    if (total <= 0) return;
    state.counters["profiled_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
    state.counters["platform_%"] = 100.0 * platform / total;
    state.counters["physics_%"] = 100.0 * physics / total;
    state.counters["gameplay_%"] = 100.0 * gameplay / total;
    state.counters["simulate_%"] = 100.0 * simulate / total;
    state.counters["tweens_%"] = 100.0 * tweens / total;
    state.counters["render_%"] = 100.0 * render / total;
    state.counters["end_%"] = 100.0 * endOfFrame / total;
  }
};

void BM_LocationLoad(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  int polygons = 0, nodes = 0;
  double navSeconds = 0;
  for (auto _ : state) {
    auto world = LaunchedWorld();
    const auto start = std::chrono::steady_clock::now();
    world->Scenes().LoadScene(index);
    world->Step(kFrame);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    polygons = world->GetModule<Engine::NavMesh>().PolygonCount();
    nodes = world->ActiveScene().NodeCount();
    // The navigation mesh's share: the same build again, alone.
    const auto navStart = std::chrono::steady_clock::now();
    world->GetModule<Engine::NavMesh>().Build(world->ActiveScene());
    navSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - navStart).count();
  }
  state.counters["nav_ms"] = 1000.0 * navSeconds / static_cast<double>(state.iterations());
  state.counters["nav_polygons"] = polygons;
  state.counters["nodes"] = nodes;
}

// The same load as the menu makes it: in the background, the builder run into a
// staged copy and the navigation mesh built a few tiles a frame, then activated.
// One iteration is the whole load; counters give its frames and its longest one.
void BM_LocationLoadInBackground(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  int frames = 0;
  double longest = 0;
  for (auto _ : state) {
    auto world = LaunchedWorld();
    const auto start = std::chrono::steady_clock::now();
    auto load = world->Scenes().LoadSceneAsync(index);
    frames = 0;
    while (!load->isDone) {
      const auto frameStart = std::chrono::steady_clock::now();
      world->Step(kFrame);
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
      ++frames;
    }
    world->Step(kFrame);  // the first frame of play
    ++frames;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["frames"] = frames;
  state.counters["longest_frame_ms"] = 1000.0 * longest;
}

void BM_LocationMatchFrame(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  Brakka::InputController::Reset();
  Engine::World world;
  Launch();
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  input.SetSource(&script);
  world.Scenes().SetBuildList(Brakka::Scenes::BuildList());
  world.Scenes().LoadScene(index);
  auto managers = world.ActiveScene().FindComponents<airManager>();
  for (int i = 0; i < 60 * 40 && !managers.empty() && managers.front()->State() != airManager::DropState::Landed; ++i)
    world.Step(kFrame);
  if (managers.empty() || managers.front()->State() != airManager::DropState::Landed) {
    state.SkipWithError("the player did not land");
    input.SetSource(nullptr);
    return;
  }
  // Hold the trigger: bullets fly every frame from here on.
  script.At(world.Time().frameCount + 1).MouseDown();
  world.Step(kFrame);
  // The player fights on however it is hit: a frame of a match, not of a finish screen.
  Brakka::PlayerBehaviour* player = Brakka::PlayerBehaviour::instance;
  world.SetProfiling(true);
  StageTimes stages;
  std::vector<std::pair<const Engine::Module*, double>> moduleTimes;
  for (auto _ : state) {
    world.Step(kFrame);
    const Engine::FrameProfile& p = world.LastFrameProfile();
    stages.Add(p);
    for (const auto& [module, seconds] : p.modules) {
      auto it = std::find_if(moduleTimes.begin(), moduleTimes.end(), [&](auto& e) { return e.first == module; });
      if (it == moduleTimes.end()) it = moduleTimes.insert(moduleTimes.end(), {module, 0.0});
      it->second += seconds;
    }
    if (player && player->hp < 50) {
      state.PauseTiming();
      player->AddDeltaHP(50);
      state.ResumeTiming();
    }
  }
  world.SetProfiling(false);
  stages.Report(state);
  std::sort(moduleTimes.begin(), moduleTimes.end(), [](auto& a, auto& b) { return a.second > b.second; });
  constexpr size_t kTopModules = 4;
  for (size_t i = 0; i < std::min(kTopModules, moduleTimes.size()); ++i)
    state.counters[Brakka::Debug::TypeNameOf(typeid(*moduleTimes[i].first)) + "_%"] =
        100.0 * moduleTimes[i].second / stages.total;
  state.counters["nodes"] = static_cast<double>(world.ActiveScene().NodeCount());
  state.counters["player_alive"] = Brakka::PlayerBehaviour::instance && Brakka::PlayerBehaviour::instance->IsAlive;
  input.SetSource(nullptr);
}

}  // namespace

BENCHMARK(BM_LocationLoad)
    ->Arg(Brakka::Scenes::TownSceneIndex)
    ->Arg(Brakka::Scenes::HillsSceneIndex)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LocationLoadInBackground)
    ->Arg(Brakka::Scenes::TownSceneIndex)
    ->Arg(Brakka::Scenes::HillsSceneIndex)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LocationMatchFrame)
    ->Arg(Brakka::Scenes::TownSceneIndex)
    ->Arg(Brakka::Scenes::HillsSceneIndex)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
