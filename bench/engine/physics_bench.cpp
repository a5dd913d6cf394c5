// Line casts against a level of static boxes: what the bullets and the enemies'
// sight lines cost each frame (per_cast is the time of one cast); and the cost
// of a physics step with bodies and character controllers in that level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace {

void BuildLevel(World& world, int boxes) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-100, 100), size(0.5f, 6);
  for (int i = 0; i < boxes; ++i) {
    Node& n = world.ActiveScene().CreateNode("Box");
    n.SetPosition({pos(rng), size(rng) * 0.5f, pos(rng)});
    n.SetEulerAngles({0, pos(rng) * 1.8f, 0});
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = {size(rng), size(rng), size(rng)}; });
  }
  Node& ground = world.ActiveScene().CreateNode("Ground");
  ground.SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {220, 1, 220}; });
}

void BM_LineCastsPerFrame(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
  BuildLevel(world, static_cast<int>(state.range(0)));
  world.RunFrames(200, 0.02f);

  constexpr int kCasts = 1000;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-100, 100), height(0.2f, 3);
  std::vector<std::pair<Vector3, Vector3>> lines(kCasts);
  for (auto& [a, b] : lines) {
    a = {pos(rng), height(rng), pos(rng)};
    b = a + Vector3{pos(rng), 0, pos(rng)} * 0.3f;  // up to ~40 m, like a bullet's or a sight line
  }
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : lines) {
      RayHit hit;
      hits += physics.Linecast(a, b, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kCasts);
  // Seconds per cast (shown with an SI prefix: 500n = 500 ns).
  state.counters["per_cast"] =
      benchmark::Counter(kCasts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = double(hits) / double(state.iterations() * kCasts);
}
BENCHMARK(BM_LineCastsPerFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// One physics step of the same level with crates settling and walking controllers.
void BM_StepWithBodiesAndControllers(benchmark::State& state) {
  World world;
  world.GetModule<PhysicsWorld>();
  BuildLevel(world, 200);
  for (int i = 0; i < 50; ++i) {
    Node& n = world.ActiveScene().CreateNode("Crate");
    n.SetPosition({float(i % 10) * 3 - 15, 5 + float(i / 10), 40});
    n.AddComponent<BoxCollider>();
    n.AddComponent<Rigidbody>();
  }
  std::vector<CharacterController*> walkers;
  for (int i = 0; i < 10; ++i) {
    Node& n = world.ActiveScene().CreateNode("Walker");
    n.SetPosition({float(i) * 4 - 20, 0.1f, -40});
    walkers.push_back(&n.AddComponent<CharacterController>([](CharacterController& c) { c.center = {0, 1, 0}; }));
  }
  world.RunFrames(100, 0.02f);
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (CharacterController* c : walkers) {
      c->Move({0, -0.2f, 0});
      c->Move({std::sin(t) * 0.1f, 0, std::cos(t) * 0.1f});
    }
    world.Step(0.02f);
  }
}
BENCHMARK(BM_StepWithBodiesAndControllers)->Unit(benchmark::kMicrosecond);

}  // namespace
