// The first minute of a match from the sky (the sky-drop location, headless):
// the plane ride, the jump and the descent, the parachutists released from 10 s
// on and landing as soldiers, two waves of soldiers (each wave's survivors are
// shot down every 20 s, so the second wave comes), the helicopter's loop and the
// match bookkeeping. One iteration is one frame of 1/60 s; the 3,600 iterations
// are that minute, so the reported time is the mean frame over it. The counters
// say how much was going on at the end: soldiers alive, parachutists released,
// waves spawned, and whether the player survived (soldiers shoot it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/EnemyGenerator.h"
#include "game/match/MatchEnd.h"
#include "game/match/enemySpawner.h"
#include "game/player/PlayerBehaviour.h"
#include "game/match/otherManager.h"
#include "game/scenes/SkyDropScene.h"

using namespace Engine;
using namespace Brakka;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMinute = 3600;

struct Match {
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("brakka-match-bench-" + std::to_string(getpid()));
  World world;
  Scene& scene = world.ActiveScene();

  Match() {
    Log::SetMinimumLevel(LogLevel::Warning);
    std::filesystem::create_directories(scratch);
    setenv("BRAKKA_PREFERENCES", (scratch / "preferences.json").c_str(), 1);
    TweenSettings tweens;
    tweens.tweenCapacity = 2000;
    tweens.sequenceCapacity = 1200;
    Tweens::Configure(tweens);
    Scenes::BuildSkyDrop(scene);
    // The bench measures a running match: the win check stays unarmed, and an end
    // (the player shot down) does not leave for the menu.
    for (otherManager* m : scene.FindComponents<otherManager>()) m->armDelay = 1e9f;
    for (MatchEnd* m : scene.FindComponents<MatchEnd>()) m->GetNode().RemoveNow();
  }
  ~Match() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }

  int ShootDownSoldiers() {
    int shot = 0;
    for (EnemyBehaviour* e : scene.FindComponents<EnemyBehaviour>())
      if (e->IsAlive()) {
        e->OnGrenadeHit(nullptr);
        ++shot;
      }
    return shot;
  }
  int Alive() {
    int n = 0;
    for (EnemyBehaviour* e : scene.FindComponents<EnemyBehaviour>()) n += e->IsAlive();
    return n;
  }
};

void MatchMinute(benchmark::State& state) {
  Match match;
  int frame = 0;
  for (auto _ : state) {
    match.world.RunFrames(1, kFrame);
    if (++frame % 1200 == 0 && frame < kMinute) {
      state.PauseTiming();
      match.ShootDownSoldiers();
      state.ResumeTiming();
    }
  }
  state.counters["soldiers_alive"] = match.Alive();
  int released = 0;
  for (enemySpawner* s : match.scene.FindComponents<enemySpawner>()) released += s->Released();
  state.counters["parachutists"] = released;
  int waves = 0;
  for (EnemyGenerator* g : match.scene.FindComponents<EnemyGenerator>()) waves += g->_currentWaveIndex + 1;
  state.counters["waves"] = waves;
  state.counters["player_alive"] = PlayerBehaviour::instance && PlayerBehaviour::instance->IsAlive;
}
BENCHMARK(MatchMinute)->Iterations(kMinute)->Unit(benchmark::kMicrosecond);

}  // namespace
