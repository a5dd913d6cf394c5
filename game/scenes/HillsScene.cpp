#include "game/scenes/HillsScene.h"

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

constexpr float kHalf = 180;
constexpr float kValley = 8;  // the valley floor, metres above the terrain's corner
constexpr float kWater = kValley - 0.8f;
constexpr Vector3 kFarm{-60, 0, -10};
constexpr float kFarmRadius = 42;
constexpr float kBridgeZ = -10;

enum Layer { Grass, Meadow, Track, Field, Bank, Rock, LayerCount };

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The river's middle line: it winds north to south east of the farm.
float RiverX(float z) { return 45 + 18 * std::sin(z * 0.018f + 0.4f); }
float RiverDistance(float x, float z) { return std::fabs(x - RiverX(z)); }
float FarmDistance(float x, float z) { return std::hypot(x - kFarm.x, z - kFarm.z); }
// The track from the farm east over the bridge.
float TrackDistance(float x, float z) {
  if (x < kFarm.x || x > 150) return 1e9f;
  return std::fabs(z - (kBridgeZ + 6 * std::sin(x * 0.03f)));
}

float HillsHeight(float x, float z) {
  const float hills =
      7 * std::sin(x * 0.021f + 1) * std::cos(z * 0.017f) + 4 * std::sin(x * 0.043f) * std::sin(z * 0.037f + 2) + 6;
  // The valley and the farm lie flat; the hills grow away from them.
  const float open =
      std::min(Smooth(12, 50, RiverDistance(x, z)), Smooth(kFarmRadius, kFarmRadius + 30, FarmDistance(x, z)));
  float h = kValley + std::max(0.0f, hills) * open;
  // The riverbed: 2.4 m under the valley floor at its middle, shallow enough to wade.
  const float bed = 1 - Smooth(0, 9, RiverDistance(x, z));
  h -= 2.4f * bed;
  // The ridge along the north and the rim everywhere.
  if (z > 100) h += (z - 100) * 0.35f * Smooth(100, 130, z);
  const float r = std::max(std::fabs(x), std::fabs(z));
  if (r > 150) h += (r - 150) * (r - 150) * 0.03f;
  return h;
}

void HillsPaint(float x, float z, std::vector<float>& w) {
  // The banks where the river runs; up on the ridge its gully is grass and rock.
  const float river = RiverDistance(x, z);
  if (river < 10 && HillsHeight(x, z) < kValley + 1) {
    w[Bank] = 1;
    return;
  }
  if (TrackDistance(x, z) < 2.5f) {
    w[Track] = 1;
    return;
  }
  const float farm = FarmDistance(x, z);
  // Fields in strips south and north of the farmyard.
  if (farm < kFarmRadius && farm > 16 && std::fabs(x - kFarm.x) < 36) {
    w[Field] = 1;
    w[Track] = (static_cast<int>(std::floor((x - kFarm.x) / 4)) % 3 == 0) ? 0.6f : 0;
    return;
  }
  const float h = HillsHeight(x, z);
  w[Rock] = Smooth(16, 26, h) + (z > 110 ? 1.0f : 0);
  w[Grass] = 1;
  w[Meadow] = 0.5f + 0.5f * std::sin(x * 0.05f + z * 0.03f);
}

void Farm(Scene& scene, MatchPlaces& p, const TerrainRig& ground) {
  auto at = [&](float x, float z) { return Vector3(x, GroundHeight(ground, x, z), z); };
  const HouseLook farmhouse{{0.86f, 0.82f, 0.72f}, {0.32f, 0.3f, 0.3f}, 3.0f, 2};
  const HouseLook barn{{0.6f, 0.18f, 0.14f}, {0.28f, 0.28f, 0.3f}, 6.0f, 1};
  const HouseLook shed{{0.55f, 0.45f, 0.33f}, {0.35f, 0.3f, 0.25f}, 2.8f, 1};
  // The yard opens east, toward the track and the bridge.
  p.doors.push_back(PropHouse(scene, "Farmhouse", at(kFarm.x - 6, kFarm.z + 8), 10, 8, -90, farmhouse));
  p.doors.push_back(PropHouse(scene, "Barn", at(kFarm.x - 8, kFarm.z - 10), 14, 10, -90, barn));
  p.doors.push_back(PropHouse(scene, "Shed", at(kFarm.x + 8, kFarm.z + 12), 6, 5, 180, shed));
  const Color hay{0.85f, 0.75f, 0.4f};
  for (int i = 0; i < 4; ++i)
    PropBox(scene, "Hay Bale", at(kFarm.x + 4 + i * 1.6f, kFarm.z - 14) + Vector3(0, 0.6f, 0), {1.4f, 1.2f, 1.2f},
            i * 7.0f, hay);
  PropBox(scene, "Silo", at(kFarm.x - 18, kFarm.z - 18) + Vector3(0, 5, 0), {4, 10, 4}, 0, {0.7f, 0.72f, 0.74f});
  PropBox(scene, "Trough", at(kFarm.x + 6, kFarm.z) + Vector3(0, 0.4f, 0), {3, 0.8f, 1}, 0, {0.4f, 0.4f, 0.42f});
  // Fences round the fields, gaps left where the track runs.
  const float fx = kFarm.x, fz = kFarm.z;
  PropFence(scene, at(fx - 36, fz - 40), at(fx + 36, fz - 40));
  PropFence(scene, at(fx - 36, fz + 40), at(fx + 36, fz + 40));
  PropFence(scene, at(fx - 36, fz - 40), at(fx - 36, fz + 40));
  PropFence(scene, at(fx + 36, fz - 40), at(fx + 36, fz - 6));
  PropFence(scene, at(fx + 36, fz + 6), at(fx + 36, fz + 40));

  const Vector3 in{0, 0.1f, 0};
  p.weaponSpawns.push_back(Vector3(kFarm.x - 6, 0, kFarm.z + 8) + in);
  p.weaponSpawns.push_back(Vector3(kFarm.x - 8, 0, kFarm.z - 10) + in);
  p.medicalKits.push_back(Vector3(kFarm.x + 8, 0, kFarm.z + 12) + in);
  p.grenades.push_back(Vector3(kFarm.x + 4, 0, kFarm.z - 6) + in);
  p.backpacks.push_back(Vector3(kFarm.x - 10, 0, kFarm.z - 12) + in);
}

void River(Scene& scene, const TerrainRig& ground) {
  // The water in pieces along the bend; the bridge carries the track across.
  for (float z = -kHalf + 10; z < kHalf - 10; z += 12) {
    const float x0 = RiverX(z), x1 = RiverX(z + 12);
    const float yaw = std::atan2(x1 - x0, 12.0f) * 57.29578f;
    PropWater(scene, {(x0 + x1) * 0.5f, kWater, z + 6}, {14, 0, 13}, yaw);
  }
  const float bx = RiverX(kBridgeZ);
  const Color plank{0.5f, 0.37f, 0.22f};
  PropBox(scene, "Bridge", {bx, kValley + 0.2f, kBridgeZ}, {24, 0.4f, 5}, 0, plank);
  for (float s : {-1.0f, 1.0f})
    PropBox(scene, "Bridge Rail", {bx, kValley + 1.0f, kBridgeZ + s * 2.4f}, {24, 1.2f, 0.2f}, 0, plank);
  // Stepping stones at the ford, south of the bridge.
  PropRandom random(11);
  for (int i = 0; i < 6; ++i) {
    const float z = -80 + random.Range(-2, 2), x = RiverX(-80) - 7 + i * 2.6f;
    PropBox(scene, "Stone", {x, GroundHeight(ground, x, z) + 0.2f, z}, {1.4f, 0.8f, 1.2f}, random.Range(0, 90),
            {0.5f, 0.5f, 0.48f});
  }
}

void Woods(Scene& scene, const TerrainRig& ground) {
  PropRandom random(23);
  int planted = 0;
  for (int i = 0; i < 400 && planted < 110; ++i) {
    const float x = random.Range(-150, 150), z = random.Range(-150, 120);
    if (RiverDistance(x, z) < 14 || FarmDistance(x, z) < kFarmRadius + 4 || TrackDistance(x, z) < 5) continue;
    // Meadows east of the farm where the player lands stay open.
    if (x > -15 && x < 25 && z > -60 && z < 20) continue;
    // Woods on the hills' shoulders, scattered trees elsewhere.
    const float h = GroundHeight(ground, x, z);
    const bool wood = h > kValley + 3 || z > 60;
    if (!wood && random.Range(0, 1) < 0.7f) continue;
    PropTree(scene, {x, h, z}, random.Range(7, 12), (z > 50 || h > 18) ? 1 : 0);
    ++planted;
  }
  // Rocks on the ridge.
  for (int i = 0; i < 24; ++i) {
    const float x = random.Range(-150, 150), z = random.Range(110, 150);
    const float s = random.Range(1.5f, 4);
    PropBox(scene, "Rock", {x, GroundHeight(ground, x, z) + s * 0.3f, z}, {s, s * 0.8f, s * 1.2f}, random.Range(0, 90),
            {0.48f, 0.47f, 0.45f});
  }
  EdgeWalls(scene, kHalf, 80);
}

}  // namespace

void BuildHills(Scene& scene) {
  TerrainOptions t;
  t.corner = {-kHalf, 0, -kHalf};
  t.size = {2 * kHalf, 60, 2 * kHalf};
  t.heightmapResolution = 145;
  t.alphamapSize = 128;
  t.height = HillsHeight;
  t.paint = HillsPaint;
  t.layerColors = {{0.36f, 0.5f, 0.26f}, {0.5f, 0.58f, 0.3f},   {0.52f, 0.43f, 0.3f},
                   {0.68f, 0.6f, 0.32f}, {0.62f, 0.58f, 0.45f}, {0.5f, 0.49f, 0.47f}};
  const TerrainRig ground = BuildTerrain(scene, t);

  MatchPlaces p;
  p.groundHeight = [ground](float x, float z) { return GroundHeight(ground, x, z); };
  // Over the valley from the south; the player drops on the meadows east of the farm.
  p.planeStart = {0, 120, -170};
  p.jumpZ = -40;
  p.zoneCentre = {0, 0, 0};
  p.zoneDiameter = 320;
  p.zoneShrinkPerFrame = 0.02f;
  p.zoneDamagePoint = 5;
  Farm(scene, p, ground);
  River(scene, ground);
  Woods(scene, ground);

  p.weaponSpawns.insert(p.weaponSpawns.end(), {{10, 0.1f, -30},
                                               {RiverX(kBridgeZ) + 16, 0.1f, kBridgeZ + 3},
                                               {90, 0.1f, 40},
                                               {-20, 0.1f, 70},
                                               {100, 0.1f, -90}});
  p.weaponItems = {{4, {0, 0.1f, -45}}};
  p.grenades.push_back({20, 0.1f, -10});
  p.healthPacks = {{-5, 0.1f, -20}, {80, 0.1f, -40}, {-30, 0.1f, 60}};
  p.lootBoxes = {{RiverX(kBridgeZ) + 20, 0, kBridgeZ - 6}};

  p.cars = {{{-35, 0, -4}, 90, {0.3f, 0.45f, 0.25f}},
            {{RiverX(kBridgeZ) + 22, 0, kBridgeZ + 4}, -90, {0.75f, 0.15f, 0.12f}},
            {{15, 0, -55}, 20, {0.15f, 0.3f, 0.7f}},
            {{110, 0, 0}, 0, {0.8f, 0.8f, 0.82f}}};

  const float bx = RiverX(kBridgeZ);
  p.soldiers = {
      {{kFarm.x + 10, 0, kFarm.z},
       {{kFarm.x + 10, 0, kFarm.z}, {kFarm.x + 10, 0, kFarm.z - 25}, {kFarm.x + 30, 0, kFarm.z}}},
      {{bx - 16, 0, kBridgeZ}, {{bx - 16, 0, kBridgeZ}, {bx + 16, 0, kBridgeZ}}},
      {{bx + 18, 0, kBridgeZ + 10}, {{bx + 18, 0, kBridgeZ + 10}, {bx + 30, 0, 40}}},
      {{-40, 0, 80}, {{-40, 0, 80}, {0, 0, 90}, {20, 0, 60}}},
  };
  p.zombies = {
      {{-110, 0, 40}, {{-110, 0, 40}, {-90, 0, 70}}},    {{110, 0, 70}, {{110, 0, 70}, {90, 0, 100}}},
      {{-20, 0, -110}, {{-20, 0, -110}, {10, 0, -120}}}, {{130, 0, -120}, {{130, 0, -120}, {100, 0, -130}}},
      {{-130, 0, -30}, {{-130, 0, -30}, {-120, 0, 0}}},
  };
  p.templateRouteCentre = {kFarm.x + 20, 0, kFarm.z};
  p.templateRouteRadius = 12;
  p.spawner = {80, 70, 20};
  p.waves = {{{bx + 40, 0, 90}, {bx + 46, 0, 94}, {bx + 34, 0, 94}}};
  // A few from the sky and one wave: a match one player can win, if not often.
  p.parachutists = 2;
  p.helicopterLoop = {{-100, 55, -100}, {100, 60, -100}, {100, 55, 100}, {-100, 60, 100}};
  p.sunEuler = {38, -40, 0};
  p.sunSpeed = 1;
  BuildMatch(scene, p);
}

}  // namespace Brakka::Scenes
