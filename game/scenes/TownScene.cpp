#include "game/scenes/TownScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/scenes/LocationProps.h"
#include "game/scenes/MatchSetup.h"
#include "game/scenes/TerrainRig.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

constexpr float kHalf = 160;     // the terrain's half width
constexpr float kTownLevel = 2;  // metres above the terrain's corner
constexpr float kMainHalf = 6;   // half the main street's width
constexpr float kCrossHalf = 5;  // half a cross or side street's width
constexpr float kCrossZ[] = {-70, 0, 70};
constexpr float kSideX[] = {-70, 70};

enum Layer { Grass, Asphalt, Pavement, Dirt, LayerCount };

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Distance to the nearest street's edge (negative on the street). The main
// street runs on out of town; the others end at its edge.
float StreetDistance(float x, float z) {
  float d = std::fabs(x) - kMainHalf;
  for (float cz : kCrossZ)
    if (std::fabs(x) < 96) d = std::min(d, std::fabs(z - cz) - kCrossHalf);
  for (float sx : kSideX)
    if (std::fabs(z) < 96) d = std::min(d, std::fabs(x - sx) - kCrossHalf);
  return d;
}

bool OnSquare(float x, float z) { return std::fabs(x) < 14 && std::fabs(z) < 12; }

float TownHeight(float x, float z) {
  const float r = std::max(std::fabs(x), std::fabs(z));
  // Flat streets and yards; the land rolls a little outside the town and rises
  // into a rim of hills at the edge.
  const float outside = Smooth(95, 120, r);
  const float roll = 1.5f * std::sin(x * 0.045f + 0.7f) * std::cos(z * 0.038f);
  const float rim = r > 118 ? (r - 118) * (r - 118) * 0.02f : 0;
  return kTownLevel + outside * (roll + 1.5f) + rim;
}

void TownPaint(float x, float z, std::vector<float>& w) {
  const float street = StreetDistance(x, z);
  if (street < 0) {
    w[Asphalt] = 1;
  } else if (street < 3 || OnSquare(x, z)) {
    w[Pavement] = 1;
  } else {
    w[Grass] = 1;
    // Worn earth in the back yards and on the hills' paths.
    w[Dirt] = 0.5f + 0.5f * std::sin(x * 0.21f) * std::sin(z * 0.17f);
  }
}

// A house on each side of the streets, facing them; `yaw` 90 faces −x.
void Houses(Scene& scene, MatchPlaces& places, const TerrainRig& ground) {
  const HouseLook looks[] = {
      {{0.8f, 0.74f, 0.62f}, {0.55f, 0.22f, 0.16f}, 3.2f, 1},
      {{0.72f, 0.7f, 0.68f}, {0.3f, 0.3f, 0.34f}, 3.0f, 2},
      {{0.85f, 0.8f, 0.55f}, {0.45f, 0.25f, 0.15f}, 3.2f, 1},
      {{0.62f, 0.68f, 0.72f}, {0.26f, 0.3f, 0.36f}, 3.0f, 2},
  };
  int n = 0;
  auto house = [&](float x, float z, float yaw) {
    const HouseLook& look = looks[n % 4];
    const float y = GroundHeight(ground, x, z);
    const DoorSpot door = PropHouse(scene, "House " + std::to_string(n + 1), {x, y, z}, 9, 8, yaw, look);
    places.doors.push_back(door);
    // Something to find inside every house.
    const Vector3 in{x, 0.1f, z};
    if (n % 2 == 0) places.weaponSpawns.push_back(in);
    else if (n % 6 == 1) places.medicalKits.push_back(in);
    else if (n % 6 == 3) places.grenades.push_back(in);
    else places.healthPacks.push_back(in);
    ++n;
  };
  // Along the main street, between the cross streets.
  for (float z : {-58.0f, -44.0f, -30.0f, -18.0f, 18.0f, 30.0f, 44.0f, 58.0f}) {
    house(13, z, 90);
    house(-13, z, -90);
  }
  // Along the side streets, on their town side.
  for (float z : {-52.0f, -26.0f, 26.0f, 52.0f}) {
    house(57, z, -90);
    house(-57, z, 90);
  }
  // Beyond the side streets and the outer cross streets: the edge of town.
  for (float z : {-40.0f, 40.0f}) {
    house(83, z, 90);
    house(-83, z, -90);
  }
  for (float x : {-40.0f, 40.0f}) {
    house(x, -83, 180);
    house(x, 83, 0);
  }
}

void StreetFurniture(Scene& scene, const TerrainRig& ground) {
  const Color concrete{0.6f, 0.6f, 0.58f};
  // The square: a fountain, benches, low walls to hide behind.
  const float y = GroundHeight(ground, 0, 0);
  PropBox(scene, "Fountain", {0, y + 0.5f, 0}, {5, 1, 5}, 45, concrete);
  PropWater(scene, {0, y + 1.02f, 0}, {4.4f, 0, 4.4f}, 45);
  PropMesh(scene, "Statue", {0, y + 2.2f, 0}, {0.8f, 2.4f, 0.8f}, 0, {0.45f, 0.5f, 0.45f});
  for (float s : {-1.0f, 1.0f}) {
    PropBox(scene, "Low Wall", {s * 11, y + 0.6f, 8}, {6, 1.2f, 0.5f}, 0, concrete);
    PropBox(scene, "Low Wall", {s * 8, y + 0.6f, -11}, {0.5f, 1.2f, 6}, 0, concrete);
  }
  // Street lamps and barriers along the main street.
  for (float z = -90; z <= 90; z += 30) {
    for (float s : {-1.0f, 1.0f}) {
      const float x = s * (kMainHalf + 1.2f);
      const float gy = GroundHeight(ground, x, z + 7);
      PropBox(scene, "Lamp", {x, gy + 2.5f, z + 7}, {0.2f, 5, 0.2f}, 0, {0.25f, 0.25f, 0.27f});
      PropMesh(scene, "Lamp Head", {x - s * 0.6f, gy + 5, z + 7}, {1.4f, 0.2f, 0.4f}, 0, {0.9f, 0.85f, 0.6f});
    }
  }
  PropBox(scene, "Barrier", {-2, GroundHeight(ground, -2, 35) + 0.5f, 35}, {4, 1, 0.6f}, 10, {0.75f, 0.3f, 0.2f});
  PropBox(scene, "Barrier", {3, GroundHeight(ground, 3, -35) + 0.5f, -35}, {4, 1, 0.6f}, -8, {0.75f, 0.3f, 0.2f});
  PropBox(scene, "Crates", {20, GroundHeight(ground, 20, 70) + 0.75f, 73}, {1.5f, 1.5f, 1.5f}, 20,
          {0.62f, 0.42f, 0.22f});
  PropBox(scene, "Crates", {-60, GroundHeight(ground, -60, 0) + 0.75f, 3}, {1.5f, 1.5f, 1.5f}, -15,
          {0.62f, 0.42f, 0.22f});
  // Trees in the yards and on the rim.
  PropRandom random(7);
  for (int i = 0; i < 60; ++i) {
    const float x = random.Range(-140, 140), z = random.Range(-140, 140);
    const float r = std::max(std::fabs(x), std::fabs(z));
    if (StreetDistance(x, z) < 4 || OnSquare(x, z)) continue;
    // Keep clear of the houses: only the yards behind them and the land beyond town.
    const bool yard = (std::fabs(x) > 22 && std::fabs(x) < 46 && std::fabs(z) < 66) || r > 100;
    if (!yard) continue;
    PropTree(scene, {x, GroundHeight(ground, x, z), z}, random.Range(6, 10), r > 110 ? 1 : 0);
  }
  // The world ends at the rim's crest.
  EdgeWalls(scene, kHalf, 60);
}

}  // namespace

void BuildTown(Scene& scene) {
  TerrainOptions t;
  t.corner = {-kHalf, 0, -kHalf};
  t.size = {2 * kHalf, 40, 2 * kHalf};
  t.heightmapResolution = 129;
  t.alphamapSize = 128;
  t.height = TownHeight;
  t.paint = TownPaint;
  t.layerColors = {{0.4f, 0.52f, 0.3f}, {0.24f, 0.24f, 0.26f}, {0.58f, 0.56f, 0.52f}, {0.5f, 0.42f, 0.3f}};
  const TerrainRig ground = BuildTerrain(scene, t);

  MatchPlaces p;
  p.groundHeight = [ground](float x, float z) { return GroundHeight(ground, x, z); };
  // Up the main street from the south; the player jumps over its southern half.
  p.planeStart = {0, 110, -150};
  p.jumpZ = -45;
  p.zoneCentre = {0, 0, 0};
  p.zoneDiameter = 280;
  p.zoneShrinkPerFrame = 0.02f;
  p.zoneDamagePoint = 5;
  Houses(scene, p, ground);
  StreetFurniture(scene, ground);

  p.weaponSpawns.push_back({-3, 0.1f, -50});
  p.weaponSpawns.push_back({3, 0.1f, -40});
  p.weaponItems = {{4, {2, 0.1f, -58}}};
  p.grenades.push_back({6, 0.1f, 5});
  p.backpacks = {{-4, 0.1f, -30}};
  p.lootBoxes = {{10, 0, 10}};
  p.healthPacks.push_back({0, 0.1f, -20});

  p.cars = {{{-3.5f, 0, -64}, 0, {0.75f, 0.15f, 0.12f}}, {{3.5f, 0, 20}, 180, {0.15f, 0.3f, 0.7f}},
            {{-20, 0, -68}, 90, {0.85f, 0.75f, 0.2f}},   {{67, 0, -10}, 0, {0.2f, 0.5f, 0.3f}},
            {{-72, 0, 40}, 180, {0.8f, 0.8f, 0.82f}},    {{30, 0, 72}, -90, {0.35f, 0.35f, 0.4f}}};

  p.soldiers = {
      {{0, 0, 40}, {{0, 0, 40}, {0, 0, 90}, {-30, 0, 70}}},
      {{30, 0, 0}, {{30, 0, 0}, {68, 0, 0}, {70, 0, 50}, {30, 0, 0}}},
      {{-40, 0, -70}, {{-40, 0, -70}, {-70, 0, -70}, {-70, 0, -20}}},
      {{-30, 0, 2}, {{-30, 0, 2}, {-10, 0, 10}}},
  };
  p.zombies = {
      {{-34, 0, -40}, {{-34, 0, -40}, {-34, 0, -20}}},   {{34, 0, 38}, {{34, 0, 38}, {34, 0, 20}}},
      {{36, 0, -24}, {{36, 0, -24}, {40, 0, -50}}},      {{-36, 0, 50}, {{-36, 0, 50}, {-40, 0, 28}}},
      {{-100, 0, 100}, {{-100, 0, 100}, {-80, 0, 110}}},
  };
  p.templateRouteCentre = {0, 0, 0};
  p.templateRouteRadius = 12;
  p.spawner = {-40, 60, 10};
  p.waves = {{{0, 0, 100}, {6, 0, 104}, {-6, 0, 104}}};
  // A few from the sky and one wave: a match one player can win, if not often.
  p.parachutists = 2;
  p.helicopterLoop = {{-90, 40, -90}, {90, 45, -90}, {90, 40, 90}, {-90, 45, 90}};
  p.sunEuler = {45, 35, 0};
  p.sunSpeed = 1;
  BuildMatch(scene, p);
}

}  // namespace Brakka::Scenes
