#pragma once
// Puts a whole match into a location. The location's builder makes its ground,
// buildings and trees (static colliders, so the navigation mesh is built from
// them when the scene loads), fills a MatchPlaces record with where things go,
// and calls BuildMatch, which adds everything a match runs on:
//
//  - the game-state controller, the frame-rate target, desktop input and the loot
//    keys, the match report;
//  - the heads-up display (HudRig) with its radar, the loot HUD, and the match's
//    own corner: the enemies-left counter and the door button;
//  - the player with its camera, riding in the transport plane (airManager) that
//    drops it at the jump point; the danger zone (DangerZoneRig) that the
//    touchdown switches on;
//  - loot (LootRig), cars (VehicleRig), soldiers and zombies on their routes with
//    radar marks, the soldier templates that the waves (EnemyGenerator) and the
//    parachutists (enemySpawner, up to a quota) copy, the helicopter on its loop;
//  - house doors with their button, the sun turning (DayNight);
//  - the end of the match: the enemy counter (otherManager, EnemyCountTag), the
//    return after death (PlayerHPMax) and MatchEnd, whose ad is the scene's
//    rewarded unit (intView + DisView on "Ads"): finish screen, ad, menu.
//
// Places are world x and z; their y is the height above the ground that
// `groundHeight` gives there (absolute heights when it is empty). The plane flies
// along +Z; the player jumps when it passes jumpZ.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSettings.h"
#include "game/scenes/DangerZoneRig.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/HudRig.h"
#include "game/scenes/LootRig.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/SkyDropRigs.h"
#include "game/scenes/VehicleRig.h"

namespace Engine {
class Node;
class Scene;
class Text;
}  // namespace Engine

class MatchEnd;
class otherManager;

namespace Brakka {
class DisView;
class EnemyGenerator;
class Helicopter;
class MatchReport;
}  // namespace Brakka

namespace Brakka::Scenes {

/// An enemy's post: where it stands at the start and the route it patrols
/// (empty: it stands guard).
struct EnemyPost {
  Engine::Vector3 at;
  std::vector<Engine::Vector3> route;
};

struct CarSpot {
  Engine::Vector3 at;
  /// Degrees about up.
  float yaw = 0;
  Engine::Color color{0.75f, 0.15f, 0.12f};
};

/// A house door: the hinge on the ground and the way the doorway faces.
struct DoorSpot {
  Engine::Vector3 hinge;
  /// Degrees about up; 0 is a doorway in a wall facing −Z whose leaf runs along +X.
  float yaw = 0;
};

struct MatchPlaces {
  /// Height of the ground at world (x, z); empty: places are absolute.
  std::function<float(float x, float z)> groundHeight;

  // The plane drop: the plane starts at planeStart (absolute) and flies along +Z.
  Engine::Vector3 planeStart{0, 90, -200};
  float planeSpeed = 35;
  /// World z past which the player jumps.
  float jumpZ = 0;

  // The danger zone, switched on at touchdown.
  Engine::Vector3 zoneCentre;
  /// Metres across at the start, metres lost per frame, 1 / health lost per frame outside.
  float zoneDiameter = 300;
  float zoneShrinkPerFrame = 0.02f;
  float zoneDamagePoint = 5;

  // Loot: random weapon spawn points, and items at fixed places.
  std::vector<Engine::Vector3> weaponSpawns;
  std::vector<std::pair<int, Engine::Vector3>> weaponItems;
  std::vector<Engine::Vector3> grenades, medicalKits, healthPacks, backpacks, lootBoxes;

  std::vector<CarSpot> cars;
  std::vector<EnemyPost> soldiers, zombies;

  /// The soldier templates' patrol circle (waves and parachutists copy them).
  Engine::Vector3 templateRouteCentre;
  float templateRouteRadius = 14;
  /// Where parachutists are released (absolute; they drift along +Z as they fall),
  /// and how many come in all.
  Engine::Vector3 spawner{0, 40, 0};
  int parachutists = 8;
  /// Spawn points of each wave (y above ground), facing `waveYaw`.
  std::vector<std::vector<Engine::Vector3>> waves;
  float waveYaw = 180;
  /// The helicopter's loop (absolute).
  std::vector<Engine::Vector3> helicopterLoop;

  std::vector<DoorSpot> doors;

  /// The sun's start angles (degrees) and its DayNight speed.
  Engine::Vector3 sunEuler{50, 30, 0};
  float sunSpeed = 1;

  /// How the location's navigation mesh is built (it applies to the world's
  /// navigation from this load on). A few hundred metres of ground in cells of
  /// 0.2 m take seconds to build: locations use coarser cells, which still fit a
  /// soldier through a doorway of 1.2 m.
  Engine::NavMeshSettings navMesh = LocationNavMeshSettings();

  static Engine::NavMeshSettings LocationNavMeshSettings() {
    Engine::NavMeshSettings s;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    s.tileSize = 128;
    return s;
  }
};

/// What BuildMatch made (all owned by the scene).
struct Match {
  PlayerRig player;
  PlaneDrop drop;
  DangerZoneRig zone;
  HudRig hud;
  LootRig loot;
  std::vector<VehicleRig> cars;
  std::vector<SoldierRig> soldiers;
  std::vector<ZombieRig> zombies;
  std::vector<SoldierRig> soldierTemplates;
  EnemyGenerator* waves = nullptr;
  Engine::Node* spawner = nullptr;
  Helicopter* helicopter = nullptr;
  std::vector<Engine::Node*> doors;
  Engine::Node* doorButton = nullptr;
  Engine::Text* enemyCountText = nullptr;
  otherManager* enemyCounter = nullptr;
  MatchEnd* end = nullptr;
  DisView* ad = nullptr;
  MatchReport* report = nullptr;
  Engine::Node* sun = nullptr;
};

Match BuildMatch(Engine::Scene& scene, const MatchPlaces& places);

/// A place on the ground: `place` with its y read as height above the ground.
Engine::Vector3 OnGround(const MatchPlaces& places, Engine::Vector3 place);

}  // namespace Brakka::Scenes
