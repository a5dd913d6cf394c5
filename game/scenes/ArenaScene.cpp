#include "game/scenes/ArenaScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

void Crate(Scene& scene, const char* name, Vector3 position, Vector3 size, float yaw, Color color) {
  Node& n = scene.CreateNode(name);
  n.SetPosition({position.x, size.y * 0.5f, position.z});
  n.SetEulerAngles({0, yaw, 0});
  n.SetLocalScale(size);
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Box;
    m.color = color;
  });
}

}  // namespace

void BuildArena(Scene& scene) {
  Node& floor = scene.CreateNode("Floor");
  floor.SetLocalScale({10, 1, 10});  // the plane is 10 m a side
  floor.AddComponent<MeshRenderer>([](MeshRenderer& m) {
    m.primitive = PrimitiveMesh::Plane;
    m.color = {0.42f, 0.46f, 0.36f};
  });

  Crate(scene, "Crate A", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, 15, {0.62f, 0.42f, 0.22f});
  Crate(scene, "Crate B", {-3, 0, 2}, {1, 1, 1}, -20, {0.55f, 0.36f, 0.2f});
  Crate(scene, "Crate C", {3.2f, 0, 1.5f}, {2, 1, 1}, 40, {0.35f, 0.4f, 0.45f});
  Crate(scene, "Wall", {0, 0, 7}, {12, 2.5f, 0.5f}, 0, {0.6f, 0.6f, 0.58f});

  Node& sun = scene.CreateNode("Sun");
  sun.SetEulerAngles({50, 30, 0});
  sun.AddComponent<DirectionalLight>();

  Node& camera = scene.CreateNode("Main Camera");
  camera.tag = "MainCamera";
  camera.SetPosition({0, 4, -9});
  camera.LookAt({0, 0.75f, 0});
  camera.AddComponent<Camera>([](Camera& c) { c.background = CameraBackground::SkyGradient; });

  Node& hud = scene.CreateNode("HUD");
  hud.AddComponent<Canvas>();
  Node& label = scene.CreateNode("Title", &hud);
  label.AddComponent<RectTransform>([](RectTransform& t) {
    t.anchorMin = t.anchorMax = t.pivot = {0, 1};  // the top-left corner
    t.anchoredPosition = {24, -16};
    t.sizeDelta = {300, 48};
  });
  label.AddComponent<Text>([](Text& t) {
    t.text = "Brakka";
    t.fontSize = 36;
    t.alignment = Text::Align::TopLeft;
    t.font = "DejaVuSans-Bold";
  });
}

}  // namespace Brakka::Scenes
