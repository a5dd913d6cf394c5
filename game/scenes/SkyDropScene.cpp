#include "game/scenes/SkyDropScene.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/MatchSetup.h"
#include "game/scenes/Props.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

// The field the player lands on: the jump point is at z = 200.
constexpr Vector3 kFieldCentre{0, 0, 220};
constexpr float kField = 200;

void Field(Scene& scene) {
  Node& ground = scene.CreateNode("Ground");
  ground.SetPosition(kFieldCentre + Vector3(0, -0.5f, 0));
  ground.SetLocalScale({kField, 1, kField});
  ground.AddComponent<BoxCollider>();
  ground.AddComponent<MeshRenderer>([](MeshRenderer& m) {
    m.color = {0.95f, 1, 0.95f};
    m.surface = SurfaceTexture::Grass;
    m.textureScale = 5;
    m.castShadows = false;
  });

  const Color wall{1, 0.95f, 0.92f};
  auto block = [&](const char* name, Vector3 centre, Vector3 size, Color color) -> Node& {
    Node& n = scene.CreateNode(name);
    n.SetPosition(centre);
    n.SetLocalScale(size);
    n.AddComponent<BoxCollider>();
    n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
      m.color = color;
      m.surface = SurfaceTexture::Brick;
      m.textureScale = 2;
    });
    return n;
  };
  // A small house whose door opens from a button.
  const Vector3 house = kFieldCentre + Vector3(-20, 0, 10);
  block("House Back", house + Vector3(0, 1.5f, 4), {8, 3, 0.4f}, wall);
  block("House Left", house + Vector3(-4, 1.5f, 0), {0.4f, 3, 8}, wall);
  block("House Right", house + Vector3(4, 1.5f, 0), {0.4f, 3, 8}, wall);
  block("House Front L", house + Vector3(-2.5f, 1.5f, -4), {3, 3, 0.4f}, wall);
  block("House Front R", house + Vector3(2.5f, 1.5f, -4), {3, 3, 0.4f}, wall);
  // Drawn only: nothing stands on the roof.
  Node& roof = scene.CreateNode("House Roof");
  roof.SetPosition(house + Vector3(0, 3, 0));
  Draw(roof, RoofMesh(8.4f, 8.4f), {0.45f, 0.2f, 0.14f});
  roof.GetComponent<MeshRenderer>()->surface = SurfaceTexture::Wood;
  // A stand of trees about the field, none where the player lands.
  std::vector<Vector3> trees;
  for (int i = 0; i < 24; ++i) {
    const float angle = float(i) * 0.2618f + std::sin(float(i) * 1.3f) * 0.1f;
    const float radius = 45 + 40 * (0.5f + 0.5f * std::sin(float(i) * 2.1f));
    trees.push_back(kFieldCentre + Vector3(std::cos(angle) * radius, 0, std::sin(angle) * radius));
  }
  PlantTrees(scene, trees);
}

}  // namespace

void BuildSkyDrop(Scene& scene) {
  Field(scene);
  MatchPlaces p;  // flat ground at y = 0: places are absolute
  p.planeStart = {0, 80, 130};
  p.planeSpeed = 35;
  p.jumpZ = 200;
  p.zoneCentre = kFieldCentre;
  p.zoneDiameter = kField * 0.9f;
  p.zoneShrinkPerFrame = 0.01f;
  p.zoneDamagePoint = 5;
  p.weaponSpawns = {kFieldCentre + Vector3(-20, 0.1f, 10), kFieldCentre + Vector3(12, 0.1f, -6)};
  p.grenades = {kFieldCentre + Vector3(4, 0.1f, -12)};
  p.medicalKits = {kFieldCentre + Vector3(-8, 0.1f, -14)};
  p.templateRouteCentre = kFieldCentre + Vector3(15, 0, 10);
  p.templateRouteRadius = 14;
  // Two waves on the far side of the field.
  p.waves = {{{30, 0, 270}, {36, 0, 266}, {24, 0, 272}}, {{-30, 0, 272}, {-36, 0, 268}}};
  p.spawner = kFieldCentre + Vector3(-20, 30, -10);
  p.parachutists = 5;  // with the waves and the ground's soldiers: enough to fight, few enough to win
  p.helicopterLoop = {kFieldCentre + Vector3(-50, 25, -50), kFieldCentre + Vector3(50, 30, -50),
                      kFieldCentre + Vector3(50, 25, 50), kFieldCentre + Vector3(-50, 30, 50)};
  p.doors = {{kFieldCentre + Vector3(-21, 0, 6), 0}};
  p.sunEuler = {50, 30, 0};
  p.sunSpeed = 1;
  BuildMatch(scene, p);
}

}  // namespace Brakka::Scenes
