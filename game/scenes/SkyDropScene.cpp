#include "game/scenes/SkyDropScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/TPSCamera.h"
#include "game/enemies/EnemyGenerator.h"
#include "game/gamestate/DesiredFrameRate.h"
#include "game/gamestate/GameManager.h"
#include "game/input/DesktopInput.h"
#include "game/match/DayNight.h"
#include "game/match/EnemyCountTag.h"
#include "game/match/HouseDoor.h"
#include "game/match/MatchEnd.h"
#include "game/match/PlayerHPMax.h"
#include "game/match/WhichAllStays.h"
#include "game/match/enemySpawner.h"
#include "game/match/otherManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/Props.h"
#include "game/scenes/SkyDropRigs.h"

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

Node& DoorButton(Scene& scene, Node& canvas) {
  Node& button = scene.CreateNode("DoorUI", &canvas);
  button.layer = 5;
  button.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {1, 0};
    t.anchoredPosition = {-24, 24};
    t.sizeDelta = {220, 56};
  });
  button.AddComponent<Image>([](Image& i) { i.color = {0.1f, 0.1f, 0.12f, 0.8f}; });
  button.AddComponent<Button>();
  Node& label = scene.CreateNode("Label", &button);
  label.layer = 5;
  label.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.sizeDelta = {0, 0};
  });
  label.AddComponent<Text>([](Text& t) {
    t.text = HouseDoor::CloseLabel;
    t.fontSize = 26;
    t.font = "DejaVuSans-Bold";
  });
  return button;
}

void Door(Scene& scene, Node& doorButton) {
  const Vector3 hinge = kFieldCentre + Vector3(-21, 0, 6);
  Node& door = scene.CreateNode("House Door");
  door.SetPosition(hinge);
  door.AddComponent<BoxCollider>([](BoxCollider& b) {
    b.isTrigger = true;
    b.center = {1, 1.5f, 0};
    b.size = {4, 3, 4};
  });
  Node& leaf = scene.CreateNode("Leaf", &door);
  leaf.SetLocalPosition({1, 1.4f, 0});
  leaf.SetLocalScale({2, 2.8f, 0.12f});
  Draw(leaf, DoorMesh(), {0.8f, 0.62f, 0.45f});
  leaf.GetComponent<MeshRenderer>()->surface = SurfaceTexture::Wood;
  door.AddComponent<HouseDoor>([&](HouseDoor& d) { d.DoorUI = doorButton; });
}

Text& Hud(Scene& scene, Node*& doorButton) {
  Node& hud = scene.CreateNode("HUD");
  hud.layer = 5;
  hud.AddComponent<Canvas>();
  Node& counter = scene.CreateNode("EnemyCount", &hud);
  counter.layer = 5;
  counter.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {1, 1};
    t.anchoredPosition = {-24, -20};
    t.sizeDelta = {160, 40};
  });
  Text& text = counter.AddComponent<Text>([](Text& t) {
    t.text = "";
    t.fontSize = 30;
    t.font = "DejaVuSans-Bold";
    t.alignment = Text::Align::TopRight;
  });
  doorButton = &DoorButton(scene, hud);
  return text;
}

}  // namespace

void BuildSkyDrop(Scene& scene) {
  Field(scene);
  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();
  sun.AddComponent<DayNight>([](DayNight& d) { d.Speed = 1; });

  scene.CreateNode("GameManager").AddComponent<GameManager>();
  scene.CreateNode("FrameRate").AddComponent<DesiredFrameRate>();
  scene.CreateNode("Input").AddComponent<DesktopInput>();
  scene.CreateNode("MatchEnd").AddComponent<MatchEnd>();

  PlayerRigOptions playerOptions;
  playerOptions.cameraLayout.containerLocalPosition = {0.75f, 0.6f, -6.5f};
  PlayerRig rig = BuildPlayerRig(scene, playerOptions);
  DrawFigure(*rig.node, 1.9f, {0.2f, 0.35f, 0.7f});
  if (rig.camera)
    if (auto* camera = rig.camera->GetNode().GetComponentInChildren<Camera>(true))
      camera->background = CameraBackground::SkyGradient;
  PlaneDrop drop = BuildPlaneDrop(scene, rig);
  (void)drop;

  Node& bullet = BuildEnemyBulletTemplate(scene);
  std::vector<SoldierRig> templates = BuildSoldierTemplates(scene, bullet, kFieldCentre + Vector3(15, 0, 10), 14);
  std::vector<std::string> names;
  for (const SoldierRig& t : templates) names.push_back(t.node->name);

  // Two waves on the far side of the field.
  EnemyGenerator& waves = scene.CreateNode("EnemyGenerator").AddComponent<EnemyGenerator>();
  const Vector3 wavePoints[2][3] = {{{30, 0, 270}, {36, 0, 266}, {24, 0, 272}}, {{-30, 0, 272}, {-36, 0, 268}}};
  for (int w = 0; w < 2; ++w) {
    GenerationWave wave;
    wave.enemyPrefab = templates[static_cast<size_t>(w)].node;
    for (const Vector3& p : wavePoints[w]) {
      if (p == Vector3::Zero()) continue;
      Node& point = scene.CreateNode("Wave " + std::to_string(w + 1) + " Point");
      point.SetPosition(p);
      point.SetEulerAngles({0, 180, 0});
      wave.spawnPoints.push_back(point);
    }
    waves.generationWaves.push_back(wave);
  }

  BuildParachuteHeading(scene);
  Node& parachutist = BuildEnemyParachuteTemplate(scene, names);
  parachutist.SetPosition({0, 0, 0});
  Node& spawner = scene.CreateNode("EnemySpawner");
  spawner.SetPosition(kFieldCentre + Vector3(-20, 30, -10));
  spawner.AddComponent<enemySpawner>([&](enemySpawner& s) {
    s.Enemys = parachutist;
    s.totalEmeny = 20;
  });

  BuildHelicopter(scene, {kFieldCentre + Vector3(-50, 25, -50), kFieldCentre + Vector3(50, 30, -50),
                          kFieldCentre + Vector3(50, 25, 50), kFieldCentre + Vector3(-50, 30, 50)});

  Node* doorButton = nullptr;
  Text& counter = Hud(scene, doorButton);
  Door(scene, *doorButton);
  scene.CreateNode("EnemyCounter").AddComponent<otherManager>([&](otherManager& m) { m.EnemyCountText = counter; });
  scene.CreateNode("EnemyCountTag").AddComponent<EnemyCountTag>();
  scene.CreateNode("PlayerHPMax").AddComponent<PlayerHPMax>([&](PlayerHPMax& p) { p.playerBehaviour = rig.player; });
  // Props held at the origin whatever their parents do.
  Node& anchor = scene.CreateNode("Anchor");
  scene.CreateNode("WhichAllStays").AddComponent<WhichAllStays>([&](WhichAllStays& w) { w.Stays.push_back(anchor); });
}

}  // namespace Brakka::Scenes
