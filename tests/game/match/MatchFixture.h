#pragma once
// A floor, the real player rig carrying the fourteen loot weapons (slots 0..13,
// unarmed at the start, no camera), the real loot rig (manager, HUD on an 1280 x 720
// canvas, templates) and a game-state controller, stepped headless at 60 frames a
// second with scripted input for the mouse.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/LootIds.h"
#include "game/match/WeaponManager.h"
#include "game/match/item_PickBag.h"
#include "game/match/item_PickWeapon.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/LootRig.h"
#include "game/scenes/PlayerRig.h"

namespace MatchTests {

using namespace Brakka;
using Engine::Node;
using Engine::Vector3;

inline constexpr float kDt = 1.0f / 60.0f;

struct MatchFixture : testing::Test {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Engine::ScriptedInput script;
  PlayerRig rig;
  PlayerBehaviour* player = nullptr;
  LootRig loot;
  GunManager* slot1 = nullptr;
  GunManager* slot2 = nullptr;
  Demo* list = nullptr;
  WeaponManager* manager = nullptr;

  void SetUp() override {
    InputController::Reset();
    world.GetModule<Engine::InputSystem>().SetSource(&script);
    BuildTestFloor(scene);
    scene.CreateNode("GameManager").AddComponent<GameManager>();
    PlayerRigOptions options;
    options.withCamera = false;
    options.startWeapon = -1;
    options.weapons.clear();
    for (const LootWeapon& w : DefaultLootWeapons()) options.weapons.push_back(w.loadout);
    rig = BuildPlayerRig(scene, options);
    player = rig.player;
    LootRigOptions lootOptions;
    lootOptions.weapons = DefaultLootWeapons();
    lootOptions.screenSize = {1280, 720};
    loot = BuildLoot(scene, rig, lootOptions);
    slot1 = loot.hud.gun1;
    slot2 = loot.hud.gun2;
    list = loot.hud.demo;
    manager = loot.manager;
    Seconds(0.75f);  // land, finish the first (hiding) weapon change
  }
  void TearDown() override {
    world.GetModule<Engine::InputSystem>().SetSource(nullptr);
    InputController::Reset();
  }

  void Frames(int n) { world.RunFrames(n, kDt); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  uint64_t Next() const { return world.Time().frameCount + 1; }

  /// A weapon item of `id` (with its ammunition pack) lying at `at`.
  Node& WeaponItem(int id, Vector3 at) {
    return PlaceLoot(scene, *loot.weaponTemplates[static_cast<size_t>(id)], at, loot.ammoTemplate);
  }
  /// Puts the player's feet at `at` (touching what lies there from the next physics step).
  void StandAt(Vector3 at) { rig.node->SetPosition(at); }
  /// Fills the HUD slots as if the weapons had been picked up; slot 1's weapon is drawn.
  void Carry(int first, int second = LootIds::EmptySlot) {
    if (LootIds::IsWeapon(first)) {
      slot1->Show(first);
      player->SetCurrentWeapon(first);
    }
    if (LootIds::IsWeapon(second)) slot2->Show(second);
    Seconds(0.75f);
  }
  PlayerWeapon& Weapon(int id) const { return *player->weaponSettings.AllWeapons[static_cast<size_t>(id)].Get(); }
  bool Exists(const Engine::Ref<Node>& n) const { return static_cast<bool>(n); }
  /// The centre of a widget on screen, pixels.
  Engine::Vector2 ScreenCentre(const Node& widget) const {
    return widget.GetComponent<Engine::RectTransform>()->GetRect().Center();
  }
  void Click(Engine::Vector2 at) {
    const uint64_t f = Next();
    script.At(f).MouseTo(at).MouseDown();
    script.At(f + 1).MouseUp();
    Frames(3);
  }
};

}  // namespace MatchTests
