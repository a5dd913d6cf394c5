// One headless frame of the match layer: the player walking through a field of
// loot items (each a trigger with its ammunition pack; both weapon slots are full,
// so every touch offers the item in the loot list and rebuilds it) inside the
// shrinking danger zone, with the loot manager and the HUD slots. Compare the
// argument 0 (zone, player and HUD only) with 200 items.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/input/InputController.h"
#include "game/match/GunManager.h"
#include "game/match/ZoneManager.h"
#include "game/scenes/DangerZoneRig.h"
#include "game/scenes/LootRig.h"
#include "game/scenes/PlayerRig.h"

namespace {

constexpr float Dt = 1.0f / 60;

// Args: loot items lying in the field.
void BM_MatchFrame(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Brakka::BuildTestFloor(scene, 400);
  Brakka::PlayerRigOptions options;
  options.withCamera = false;
  options.weapons.clear();
  for (const Brakka::LootWeapon& w : Brakka::DefaultLootWeapons()) options.weapons.push_back(w.loadout);
  Brakka::PlayerRig rig = Brakka::BuildPlayerRig(scene, options);
  Brakka::LootRigOptions lootOptions;
  lootOptions.weapons = Brakka::DefaultLootWeapons();
  lootOptions.screenSize = {1280, 720};
  lootOptions.slot1 = 0;
  Brakka::LootRig loot = Brakka::BuildLoot(scene, rig, lootOptions);
  loot.hud.gun2->Show(1);

  // Ten rows of items 2 m apart across the player's path, 1 m to either side of it.
  for (int i = 0; i < items; ++i) {
    const int id = 2 + i % 12;
    const float along = 2.0f * static_cast<float>(i / 2 % 20) - 19, side = i % 2 ? 0.6f : -0.6f;
    const float row = static_cast<float>(i / 40) * 0.1f;
    Brakka::PlaceLoot(scene, *loot.weaponTemplates[static_cast<size_t>(id)], {side + row, 0, along}, loot.ammoTemplate);
  }
  Brakka::DangerZoneOptions zone;
  zone.diameter = 300;
  zone.activeAtStart = true;
  Brakka::DangerZoneRig zoneRig = Brakka::BuildDangerZone(scene, zone);

  rig.node->SetPosition({0, 0, -20});
  Brakka::InputController::Reset();
  Brakka::InputController::VerticalMovement = 1;
  world.RunFrames(30, Dt);  // start-up, every item started
  int frame = 0;
  for (auto _ : state) {
    // Back and forth through the field (4 m/s, 40 m each way).
    if (++frame % 600 == 0) Brakka::InputController::VerticalMovement = -Brakka::InputController::VerticalMovement;
    world.Step(Dt);
  }
  Brakka::InputController::Reset();
  int lying = 0;
  for (const Engine::Node* root : scene.Roots()) lying += root->name.rfind("Loot ", 0) == 0 && root->ActiveSelf();
  state.counters["items"] = lying;  // still lying at the end: should equal the argument
  state.counters["zone_m"] = zoneRig.node->LocalScale().x;
}

BENCHMARK(BM_MatchFrame)->ArgName("items")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
