#include "game/scenes/ArenaScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "game/gamestate/DesiredFrameRate.h"
#include "game/gamestate/GameManager.h"
#include "game/input/TouchMode.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/LootKeys.h"
#include "game/match/WeaponManager.h"
#include "game/player/PlayerAutoshoot.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/grenades/GrenadePouch.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/ArenaSurfaces.h"
#include "game/scenes/DangerZoneRig.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/HudRig.h"
#include "game/scenes/InputRig.h"
#include "game/scenes/LootRig.h"
#include "game/scenes/MatchReport.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/Props.h"
#include "game/scenes/VehicleRig.h"
#include "game/vehicles/PlayerVehicleAbility.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

constexpr float kYard = 60;

/// A box seen and collided with; `mass` > 0 makes it a body that shots and
/// explosions push.
Node& Block(Scene& scene, const char* name, Vector3 center, Vector3 size, Vector3 euler, Color color,
            float mass = 0) {
  Node& n = scene.CreateNode(name);
  n.SetPosition(center);
  n.SetEulerAngles(euler);
  n.SetLocalScale(size);
  n.AddComponent<BoxCollider>();
  if (mass > 0) n.AddComponent<Rigidbody>([&](Rigidbody& b) { b.mass = mass; });
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Box;
    m.color = color;
  });
  return n;
}

/// A capsule body drawn around a character's controller (the rigs carry no meshes).
// The weapon's own low-poly model, picked by its name; `color` tints it a little.
void Gun(Scene& scene, Node& weapon, Color color) {
  Node& mesh = scene.CreateNode("GunMesh", &weapon);
  Draw(mesh, GunMesh(GunLookFor(weapon.name)), Color::Lerp(Color::White(), color, 0.25f));
}

// Grass, worn to dirt along the way from the start to the far wall and around the
// cover, rock along the walls, sand about the platform. Plain waves rather than
// the game's random numbers: the picture must not change a match's draws.
void PaintYard(float x, float z, float w[4]) {
  const float half = kYard * 0.5f;
  const float wobble = 0.5f + 0.5f * std::sin(x * 0.37f + std::sin(z * 0.21f) * 2.0f) * std::cos(z * 0.29f - x * 0.13f);
  const float path = std::fabs(x - 2.5f * std::sin(z * 0.15f)) - 1.6f - wobble * 1.5f;
  const float yard = std::hypot(x + 1, z - 1) - 7.5f - wobble * 2;
  w[0] = 1;
  w[1] = Clamp01(1 - path * 0.6f) + Clamp01(1 - std::fabs(yard) * 0.5f) * 0.8f;
  const float toWall = half - std::max(std::fabs(x), std::fabs(z));
  w[2] = Clamp01((3.5f - toWall) * 0.45f) * (0.5f + wobble);
  w[3] = Clamp01((9.5f - std::hypot(x - 18, z - 18)) * 0.3f) * 1.5f;
}

// The country round the yard, seen over its walls: a meadow of one texture (the
// painted layers are the yard's), with trees. Out of reach, so drawn only.
void Surroundings(Scene& scene) {
  constexpr float kFields = 320, kCells = 64;
  auto meadow = std::make_shared<Mesh>(Mesh::Heightfield(
      int(kCells) + 1, int(kCells) + 1, {kFields, kFields}, std::vector<float>(size_t(kCells + 1) * (kCells + 1), 0.0f)));
  // No cells under the yard, whose own ground is drawn there: every ground pixel
  // is shaded once.
  const Vector3 corner{-kFields / 2, -0.03f, -kFields / 2};
  std::vector<int> kept;
  for (size_t i = 0; i + 2 < meadow->indices.size(); i += 3) {
    bool inside = true;
    for (size_t k = 0; k < 3; ++k) {
      const Vector3 p = meadow->vertices[size_t(meadow->indices[i + k])] + corner;
      inside = inside && std::fabs(p.x) <= kYard * 0.5f + 0.01f && std::fabs(p.z) <= kYard * 0.5f + 0.01f;
    }
    if (!inside)
      for (size_t k = 0; k < 3; ++k) kept.push_back(meadow->indices[i + k]);
  }
  meadow->indices = std::move(kept);
  Node& fields = scene.CreateNode("Fields");
  fields.SetPosition(corner);
  fields.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = meadow;
    m.color = {0.92f, 1, 0.9f};
    m.surface = SurfaceTexture::Grass;
    m.textureScale = 6;
    m.castShadows = false;
  });
  std::vector<Vector3> trees;
  for (int i = 0; i < 28; ++i) {
    const float angle = float(i) * 0.2244f * 2 + std::sin(float(i) * 1.7f) * 0.12f;
    const float radius = 38 + 14 * (0.5f + 0.5f * std::sin(float(i) * 2.3f));
    trees.push_back({std::cos(angle) * radius, 0, std::sin(angle) * radius});
  }
  PlantTrees(scene, trees);
}

void Yard(Scene& scene) {
  BuildTestFloor(scene, kYard);
  const float h = 3, half = kYard * 0.5f;

  const Color wall{0.62f, 0.6f, 0.56f};
  for (Node* n : {&Block(scene, "Wall North", {0, h / 2, half}, {kYard, h, 1}, {}, wall),
                  &Block(scene, "Wall South", {0, h / 2, -half}, {kYard, h, 1}, {}, wall),
                  &Block(scene, "Wall East", {half, h / 2, 0}, {1, h, kYard}, {}, wall),
                  &Block(scene, "Wall West", {-half, h / 2, 0}, {1, h, kYard}, {}, wall)})
    Texture(*n, SurfaceTexture::Concrete, 3);
  Texture(Block(scene, "Cover A", {-6, 1, 6}, {8, 2, 0.6f}, {}, wall), SurfaceTexture::Brick, 2, {1, 0.95f, 0.92f});
  Texture(Block(scene, "Cover B", {9, 1, -2}, {0.6f, 2, 7}, {}, wall), SurfaceTexture::Brick, 2, {1, 0.95f, 0.92f});

  // Ramps up onto a platform in the north-east corner.
  Texture(Block(scene, "Platform", {18, 1, 18}, {8, 2, 8}, {}, {0.5f, 0.5f, 0.52f}), SurfaceTexture::Concrete, 3,
          {0.85f, 0.85f, 0.88f});
  Texture(Block(scene, "Ramp", {18, 0.95f, 11.2f}, {4, 0.3f, 6}, {-19, 0, 0}, {0.55f, 0.5f, 0.45f}),
          SurfaceTexture::Metal, 2);

  const Color crate{0.62f, 0.42f, 0.22f};
  for (Node* n : {&Block(scene, "Crate 1", {-3, 0.75f, -2}, {1.5f, 1.5f, 1.5f}, {0, 15, 0}, crate),
                  &Block(scene, "Crate 2", {4, 0.5f, 3}, {1, 1, 1}, {0, -20, 0}, crate, 40),
                  &Block(scene, "Crate 3", {4.2f, 1.5f, 3.1f}, {1, 1, 1}, {0, 10, 0}, crate, 40),
                  &Block(scene, "Crate 4", {-10, 0.5f, -8}, {1, 1, 1}, {0, 30, 0}, crate, 40)}) {
    Texture(*n, SurfaceTexture::Wood, 1);
    n->GetComponent<MeshRenderer>()->mesh = CrateMesh();
  }
  Node& barrel = Block(scene, "Barrel", {12, 0.6f, 8}, {0.8f, 1.2f, 0.8f}, {}, {0.5f, 0.2f, 0.15f}, 60);
  Texture(barrel, SurfaceTexture::Metal, 1, {0.9f, 0.45f, 0.35f});
  barrel.GetComponent<MeshRenderer>()->mesh = BarrelMesh();

  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();
}

// The match layer of the yard: loot to collect and the danger zone closing in.
// The yard has no plane drop, so the zone is on from the start. Slots 2 and 3 are
// left to the two weapons lying on the ground; the loot deals in the rest.
void LootAndZone(Scene& scene, PlayerRig& rig) {
  LootRigOptions loot;
  for (LootWeapon& w : DefaultLootWeapons())
    if (w.id != 2 && w.id != 3) loot.weapons.push_back(std::move(w));
  for (int id : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) loot.spawnIds.push_back(id);
  loot.spawnPoints = {{-8, 0, -12}, {8, 0, -14}, {-14, 0, 2}, {12, 0, 14}, {-20, 0, 18}, {22, 0, -6}, {18, 2, 18}};
  loot.weaponItems = {{0, {3, 0, -6}}};
  loot.grenades = {{-2, 0, -10}, {16, 0, 2}};
  loot.medicalKits = {{2, 0, -11}, {-16, 0, -14}};
  loot.healthPacks = {{-5, 0, -4}, {6, 0, 8}, {-22, 0, -22}};
  loot.backpacks = {{-3, 0, -16}};
  loot.lootBoxes = {{14, 0, -18}};
  loot.slot1 = rig.player ? rig.player->CurrentWeaponIndex : -1;
  if (loot.slot1 < 0) loot.slot1 = 0;
  LootRig lootRig = BuildLoot(scene, rig, loot);
  // The loot's grenades go into the pouch the player throws from.
  lootRig.manager->pouch = rig.node->GetComponent<GrenadePouch>();
  scene.CreateNode("LootKeys").AddComponent<LootKeys>([&](LootKeys& k) {
    k.demo = lootRig.hud.demo;
    k.manager = lootRig.manager;
    k.slot2 = lootRig.hud.gun2;
  });

  DangerZoneOptions zone;
  // Beyond the walls at first; it closes in on the yard after about 50 s and is
  // 18 m across after two minutes.
  zone.diameter = 90;
  zone.shrinkPerFrame = 0.01f;
  zone.damagePoint = 5;  // 12 health a second outside
  zone.activeAtStart = true;
  if (Node* bullet = rig.bulletTemplate) zone.bullet = bullet->GetComponent<PlayerBullet>();
  BuildDangerZone(scene, zone);
}

}  // namespace

void BuildArena(Scene& scene) {
  Yard(scene);
  PaintArenaSurfaces(scene);
  Surroundings(scene);

  scene.CreateNode("GameManager").AddComponent<GameManager>();
  scene.CreateNode("FrameRate").AddComponent<DesiredFrameRate>();
  const InputRig input = BuildInputRig(scene);
  MatchReport& report = scene.CreateNode("MatchReport").AddComponent<MatchReport>();
  // Ahead of the enemies: their radar marks take their icons from it.
  HudRigOptions hudOptions;
  hudOptions.touch = TouchMode::IsActive();  // the slot row instead of the wheel, counts clear of the thumbs
  const HudRig hud = BuildHud(scene, hudOptions);

  PlayerRigOptions playerOptions;
  playerOptions.position = {0, 0, -14};
  playerOptions.cameraLayout.containerLocalPosition = {0.75f, 0.35f, -3.8f};
  PlayerRig rig = BuildPlayerRig(scene, playerOptions);
  input.Drive(rig.player);
  report.player = rig.player;
  if (auto* camera = scene.FindIncludingInactive("Camera"))
    if (auto* c = camera->GetComponent<Camera>()) c->background = CameraBackground::SkyGradient;
  rig.vehicleAbility->skin = rig.figure;
  rig.node->AddComponent<GrenadePouch>([](GrenadePouch& p) { p.Count = 2; });
  rig.node->AddComponent<PlayerAutoshoot>();  // on when the player chose it in the settings
  for (PlayerWeapon* w : rig.weapons) Gun(scene, w->GetNode(), {0.15f, 0.15f, 0.16f});
  PlayerWeapon& shotgun = BuildGroundWeapon(scene, rig, {"Shotgun", 8, 8, 24, 0.6f}, {-4, 0.3f, -8});
  Gun(scene, shotgun.GetNode(), {0.35f, 0.2f, 0.1f});
  PlayerWeapon& smg = BuildGroundWeapon(scene, rig, {"SMG", 40, 40, 120, 0.08f}, {5, 0.3f, -10});
  Gun(scene, smg.GetNode(), {0.2f, 0.25f, 0.2f});
  LootAndZone(scene, rig);

  // Two cars by the start.
  VehicleRigOptions red;
  red.position = {-7, VehicleRigRideHeight, -9};
  red.yaw = 15;
  BuildVehicleRig(scene, red);
  VehicleRigOptions blue;
  blue.position = {4, VehicleRigRideHeight, -5};
  blue.yaw = -30;
  blue.color = {0.15f, 0.3f, 0.7f};
  BuildVehicleRig(scene, blue);

  Node& bullet = BuildEnemyBulletTemplate(scene);
  struct Post {
    Vector3 at;
    std::vector<Vector3> route;
  };
  const Post soldiers[] = {
      {{-12, 0, 12}, {{-12, 0, 12}, {-2, 0, 14}, {-2, 0, 20}}},
      {{14, 0, 4}, {{14, 0, 4}, {14, 0, -10}}},
      {{0, 0, 22}, {{0, 0, 22}, {10, 0, 24}}},
  };
  int look = 0;
  for (const Post& p : soldiers) {
    SoldierRigOptions o;
    o.position = p.at;
    o.waypoints = p.route;
    o.waitTime = 2;
    o.bulletTemplate = &bullet;
    o.radarIcon = hud.soldierRadarIcon;
    o.look = look++;
    BuildSoldierRig(scene, o);
  }
  const Post zombies[] = {{{-18, 0, -4}, {{-18, 0, -4}, {-18, 0, 8}}}, {{20, 0, -18}, {{20, 0, -18}, {8, 0, -20}}}};
  for (const Post& p : zombies) {
    ZombieRigOptions o;
    o.position = p.at;
    o.waypoints = p.route;
    o.waitTime = 1;
    o.radarIcon = hud.zombieRadarIcon;
    o.look = look++;
    BuildZombieRig(scene, o);
  }
  // The ground goes after what stands on it: meshes draw in the order they were
  // made, and what is drawn first hides the ground behind it from being shaded.
  BuildPaintedGround(scene, "Ground", {-kYard * 0.5f, 0, -kYard * 0.5f}, {kYard, kYard}, 48, PaintYard);
}

}  // namespace Brakka::Scenes
