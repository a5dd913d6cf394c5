#pragma once
// Builds the loot of a match for a scene: the "IHandlerGame" object with its
// WeaponManager, the loot part of the HUD (LootHud), the inactive item templates
// (a ground item per weapon id with its ammunition pack "Ammo", "Grenade(PickUp)",
// "HK", "BackPack_0", a health pack and a loot crate), the random weapon spawn
// points, items lying at given places, and on the player the models of carried
// weapons (on the back) and the backpack "lvthreebagobj". Weapons the loot deals
// in that the player's rig lacks are added to the player's slots at their id.
// Items sit on the IgnoreQueries layer: shots and the crosshair pass through them.
// Used by the location scenes, the tests and the benchmarks.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"
#include "game/scenes/PlayerRig.h"
#include "game/ui/hud/loot/LootHud.h"

namespace Engine {
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class SpawnPoint;
class WeaponManager;

/// One weapon the loot deals in.
struct LootWeapon {
  /// Its slot in the player's weapon list (0..13).
  int id = 0;
  /// The weapon the player carries at that slot (built when the rig lacks it).
  PlayerRigWeapon loadout;
  std::string description;
  Engine::Color color{0.2f, 0.2f, 0.22f};
  /// Corner radius of its icon, canvas units.
  float iconRound = 4;
};

struct LootRigOptions {
  std::vector<LootWeapon> weapons;
  /// Places where a weapon drawn at random lies at the start.
  std::vector<Engine::Vector3> spawnPoints;
  /// Ids spawn points draw from; empty draws from every weapon above.
  std::vector<int> spawnIds;
  /// Weapons lying at fixed places: (id, position).
  std::vector<std::pair<int, Engine::Vector3>> weaponItems;
  std::vector<Engine::Vector3> grenades, medicalKits, healthPacks, backpacks, lootBoxes;
  /// The weapon id in HUD slot 1 at the start (-1 empty): the weapon in hand, if any.
  int slot1 = -1;
  /// The HUD canvas size; zero follows the window.
  Engine::Vector2 screenSize;
};

/// What BuildLoot made (all owned by the scene).
struct LootRig {
  Engine::Node* handler = nullptr;
  WeaponManager* manager = nullptr;
  UI::LootHud hud;
  /// Ground item template per weapon id (nullptr for ids the loot does not deal in).
  std::vector<Engine::Node*> weaponTemplates;
  Engine::Node* ammoTemplate = nullptr;
  Engine::Node* grenadeTemplate = nullptr;
  Engine::Node* kitTemplate = nullptr;
  Engine::Node* bagTemplate = nullptr;
  Engine::Node* healthPackTemplate = nullptr;
  Engine::Node* lootBoxTemplate = nullptr;
  std::vector<SpawnPoint*> spawnPoints;
  /// Items placed by the options, in the order: weapons, grenades, kits, health packs, bags, crates.
  std::vector<Engine::Node*> items;
  Engine::Node* bagModel = nullptr;
  /// Carried model per weapon id (nullptr where none).
  std::vector<Engine::Node*> carriedModels;
};

/// Fourteen weapons, ids 0..13, from pistols to the machine gun.
std::vector<LootWeapon> DefaultLootWeapons();

LootRig BuildLoot(Engine::Scene& scene, PlayerRig& player, const LootRigOptions& options);

/// A copy of the item template `item` lying at `position`, with an ammunition pack
/// (a copy of `ammo`) when given one.
Engine::Node& PlaceLoot(Engine::Scene& scene, const Engine::Node& item, Engine::Vector3 position,
                        const Engine::Node* ammo = nullptr);

}  // namespace Brakka
