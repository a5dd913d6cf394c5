#include "game/scenes/DangerZoneRig.h"

#include <cmath>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/ZoneManager.h"
#include "game/player/bullets/PlayerBullet.h"

namespace Brakka {

using Engine::Vector3;

namespace {

// An open tube 1 m across and 1 m tall standing on its local origin: the wall
// without a lid, so the sky above the zone stays clear.
std::shared_ptr<Engine::Mesh> WallMesh(int segments) {
  auto mesh = std::make_shared<Engine::Mesh>();
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * Engine::Pi * static_cast<float>(i) / static_cast<float>(segments);
    const float x = 0.5f * std::sin(a), z = 0.5f * std::cos(a);
    mesh->vertices.push_back({x, 0, z});
    mesh->vertices.push_back({x, 1, z});
    mesh->normals.push_back({2 * x, 0, 2 * z});
    mesh->normals.push_back({2 * x, 0, 2 * z});
  }
  for (int i = 0; i < segments; ++i) {
    const int b = 2 * i;
    // Clockwise seen from outside, the front (see Mesh).
    mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
  }
  return mesh;
}

}  // namespace

DangerZoneRig BuildDangerZone(Engine::Scene& scene, const DangerZoneOptions& o) {
  DangerZoneRig rig;
  Engine::Node& node = scene.CreateNode("DangerZone");
  rig.node = &node;
  node.layer = Engine::Layers::IgnoreQueries;
  node.SetPosition(o.center);
  node.SetLocalScale({o.diameter, o.height, o.diameter});
  node.SetActive(o.activeAtStart);
  // Radius 0.5 and the diameter as x scale give the zone's radius; the capsule is
  // tall enough (several hundred metres) to be a cylinder where anyone stands.
  node.AddComponent<Engine::CapsuleCollider>([&](Engine::CapsuleCollider& c) {
    c.radius = 0.5f;
    c.height = 80;
    c.isTrigger = true;
  });
  rig.zone = &node.AddComponent<ZoneManager>([&](ZoneManager& z) {
    z.playerBullet = o.bullet;
    z.DamagePoint = o.damagePoint;
    z.Value = o.shrinkPerFrame;
    z.Height = o.height;
  });

  Engine::Node& wall = scene.CreateNode("ZoneWall", &node);
  // The parent's y scale is the zone's Height: undo it so the wall keeps its own.
  wall.SetLocalScale({1, o.wallHeight / o.height, 1});
  rig.wall = &wall.AddComponent<Engine::MeshRenderer>([&](Engine::MeshRenderer& m) {
    m.mesh = WallMesh(96);
    m.color = o.wallColor;
  });
  return rig;
}

}  // namespace Brakka
