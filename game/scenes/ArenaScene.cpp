#include "game/scenes/ArenaScene.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gamestate/DesiredFrameRate.h"
#include "game/gamestate/GameManager.h"
#include "game/input/DesktopInput.h"
#include "game/input/TouchMode.h"
#include "game/scenes/ArenaReadout.h"
#include "game/scenes/ArenaSurfaces.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/MatchReport.h"
#include "game/player/PlayerAutoshoot.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/PlayerRig.h"
#include "game/scenes/TouchRig.h"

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
void Figure(Scene& scene, Node& character, float height, Color color) {
  Node& body = scene.CreateNode("Figure", &character);
  body.SetLocalPosition({0, height * 0.5f, 0});
  body.SetLocalScale({0.6f, height * 0.5f, 0.6f});
  body.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Capsule;
    m.color = color;
  });
  Node& visor = scene.CreateNode("Visor", &character);
  visor.SetLocalPosition({0, height * 0.85f, 0.3f});
  visor.SetLocalScale({0.5f, 0.15f, 0.2f});
  visor.AddComponent<MeshRenderer>([](MeshRenderer& m) { m.color = {0.1f, 0.1f, 0.12f}; });
}

void Gun(Scene& scene, Node& weapon, Color color) {
  Node& mesh = scene.CreateNode("GunMesh", &weapon);
  mesh.SetLocalPosition({0, 0, 0.3f});
  mesh.SetLocalScale({0.08f, 0.12f, 0.7f});
  mesh.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.color = color; });
}

void Yard(Scene& scene) {
  BuildTestFloor(scene, kYard);
  Node& ground = scene.CreateNode("Ground");
  ground.SetPosition({0, -0.05f, 0});
  ground.SetLocalScale({kYard, 0.1f, kYard});
  ground.AddComponent<MeshRenderer>([](MeshRenderer& m) { m.color = {0.42f, 0.5f, 0.33f}; });

  const Color wall{0.62f, 0.6f, 0.56f};
  const float h = 3, half = kYard * 0.5f;
  Block(scene, "Wall North", {0, h / 2, half}, {kYard, h, 1}, {}, wall);
  Block(scene, "Wall South", {0, h / 2, -half}, {kYard, h, 1}, {}, wall);
  Block(scene, "Wall East", {half, h / 2, 0}, {1, h, kYard}, {}, wall);
  Block(scene, "Wall West", {-half, h / 2, 0}, {1, h, kYard}, {}, wall);
  Block(scene, "Cover A", {-6, 1, 6}, {8, 2, 0.6f}, {}, wall);
  Block(scene, "Cover B", {9, 1, -2}, {0.6f, 2, 7}, {}, wall);

  // Ramps up onto a platform in the north-east corner.
  Block(scene, "Platform", {18, 1, 18}, {8, 2, 8}, {}, {0.5f, 0.5f, 0.52f});
  Block(scene, "Ramp", {18, 0.95f, 11.2f}, {4, 0.3f, 6}, {-19, 0, 0}, {0.55f, 0.5f, 0.45f});

  const Color crate{0.62f, 0.42f, 0.22f};
  Block(scene, "Crate 1", {-3, 0.75f, -2}, {1.5f, 1.5f, 1.5f}, {0, 15, 0}, crate);
  Block(scene, "Crate 2", {4, 0.5f, 3}, {1, 1, 1}, {0, -20, 0}, crate, 40);
  Block(scene, "Crate 3", {4.2f, 1.5f, 3.1f}, {1, 1, 1}, {0, 10, 0}, crate, 40);
  Block(scene, "Crate 4", {-10, 0.5f, -8}, {1, 1, 1}, {0, 30, 0}, crate, 40);
  Block(scene, "Barrel", {12, 0.6f, 8}, {0.8f, 1.2f, 0.8f}, {}, {0.5f, 0.2f, 0.15f}, 60);

  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();
}

void Hud(Scene& scene) {
  Node& hud = scene.CreateNode("HUD");
  hud.layer = 5;  // UI
  hud.AddComponent<Canvas>();
  Node& label = scene.CreateNode("Readout", &hud);
  label.layer = 5;
  auto& text = label.AddComponent<Text>([](Text& t) {
    t.text = "";
    t.fontSize = 28;
    t.alignment = Text::Align::BottomLeft;
    t.font = "DejaVuSans-Bold";
  });
  label.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {24, 20};
    t.sizeDelta = {420, 40};
  });
  Node& cross = scene.CreateNode("Crosshair", &hud);
  cross.layer = 5;
  cross.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    t.sizeDelta = {6, 6};
  });
  cross.AddComponent<Image>([](Image& i) {
    i.color = {1, 1, 1, 0.9f};
    i.raycastTarget = false;
  });
  label.AddComponent<ArenaReadout>([&](ArenaReadout& r) { r.label = text; });
}

}  // namespace

void BuildArena(Scene& scene) {
  Yard(scene);
  PaintArenaSurfaces(scene);

  scene.CreateNode("GameManager").AddComponent<GameManager>();
  scene.CreateNode("FrameRate").AddComponent<DesiredFrameRate>();
  // One kind of input per scene: the touch panels on phones (or with --touch), else keyboard and mouse.
  if (TouchMode::IsActive()) BuildTouchRig(scene);
  else scene.CreateNode("Input").AddComponent<DesktopInput>();
  scene.CreateNode("MatchReport").AddComponent<MatchReport>();

  PlayerRigOptions playerOptions;
  playerOptions.position = {0, 0, -14};
  playerOptions.cameraLayout.containerLocalPosition = {0.75f, 0.35f, -3.8f};
  PlayerRig rig = BuildPlayerRig(scene, playerOptions);
  if (auto* camera = scene.FindIncludingInactive("Camera"))
    if (auto* c = camera->GetComponent<Camera>()) c->background = CameraBackground::SkyGradient;
  Figure(scene, *rig.node, 1.9f, {0.2f, 0.35f, 0.7f});
  rig.node->AddComponent<PlayerAutoshoot>();  // on when the player chose it in the settings
  for (PlayerWeapon* w : rig.weapons) Gun(scene, w->GetNode(), {0.15f, 0.15f, 0.16f});
  PlayerWeapon& shotgun = BuildGroundWeapon(scene, rig, {"Shotgun", 8, 8, 24, 0.6f}, {-4, 0.3f, -8});
  Gun(scene, shotgun.GetNode(), {0.35f, 0.2f, 0.1f});
  PlayerWeapon& smg = BuildGroundWeapon(scene, rig, {"SMG", 40, 40, 120, 0.08f}, {5, 0.3f, -10});
  Gun(scene, smg.GetNode(), {0.2f, 0.25f, 0.2f});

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
  for (const Post& p : soldiers) {
    SoldierRigOptions o;
    o.position = p.at;
    o.waypoints = p.route;
    o.waitTime = 2;
    o.bulletTemplate = &bullet;
    SoldierRig s = BuildSoldierRig(scene, o);
    Figure(scene, *s.node, 1.9f, {0.45f, 0.42f, 0.3f});
  }
  const Post zombies[] = {{{-18, 0, -4}, {{-18, 0, -4}, {-18, 0, 8}}}, {{20, 0, -18}, {{20, 0, -18}, {8, 0, -20}}}};
  for (const Post& p : zombies) {
    ZombieRigOptions o;
    o.position = p.at;
    o.waypoints = p.route;
    o.waitTime = 1;
    ZombieRig z = BuildZombieRig(scene, o);
    Figure(scene, *z.node, 1.9f, {0.3f, 0.55f, 0.25f});
  }

  Hud(scene);
}

}  // namespace Brakka::Scenes
