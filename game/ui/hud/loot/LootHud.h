#pragma once
// The loot layer's part of the heads-up display, built in code for a match scene:
// its own canvas ("LootHUD", drawn above the rest of the HUD) holding
//  - "top-bg": the hint shown while the player stands on loot;
//  - "LootUI": the loot list (Demo, disabled until an item is touched) with its
//    inactive entry template "LootEntry" (a button: icon, name, description);
//  - "Gun1", "Gun2": the two weapon slots (GunManager, icon and caption, a button:
//    slot 1 draws or puts away its weapon, slot 2 exchanges the slots);
//  - the grenade and medical-kit counters (the kit's is a button that starts a use)
//    and "HKUI", shown during a use, with its cancel button.
// Every widget is a real engine widget and takes mouse clicks and touches.
#include "engine/math/Vector2.h"

namespace Engine {
class Button;
class Node;
class Scene;
class Text;
}  // namespace Engine

namespace Brakka {

class Demo;
class GunManager;
class PlayerBehaviour;
class WeaponManager;

namespace UI {

struct LootHud {
  Engine::Node* canvas = nullptr;
  Engine::Node* hint = nullptr;
  Engine::Node* list = nullptr;
  Demo* demo = nullptr;
  Engine::Node* entryTemplate = nullptr;
  GunManager* gun1 = nullptr;
  GunManager* gun2 = nullptr;
  Engine::Button* gun1Button = nullptr;
  Engine::Button* gun2Button = nullptr;
  Engine::Text* grenadeCount = nullptr;
  Engine::Text* kitCount = nullptr;
  Engine::Button* kitButton = nullptr;
  Engine::Node* kitUse = nullptr;
  Engine::Button* kitCancelButton = nullptr;
};

/// Builds the widgets and wires them to `manager` (whose counter texts and HKUI it
/// sets) and to `player` (may be null: the slots then ask PlayerBehaviour::instance).
/// `screenSize` zero follows the window.
LootHud BuildLootHud(Engine::Scene& scene, WeaponManager& manager, PlayerBehaviour* player,
                     Engine::Vector2 screenSize = {});

}  // namespace UI
}  // namespace Brakka
