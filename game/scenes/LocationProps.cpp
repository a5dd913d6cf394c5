/*
 * Assembles scenery from scaled primitive meshes. Houses, trees and fences each start from an
 * unscaled parent node that holds the position and any yaw, and Child hangs the scaled pieces
 * below it in local metres. PropMesh makes a single drawn box at the scene's root; PropBox adds a
 * collider to one, and PropWater flattens one. EdgeWalls makes colliders with nothing drawn.
 */
#include "game/scenes/LocationProps.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The parent must stay unscaled, or its scale would multiply both the offset and the size given
// here. The box collider gets no size of its own and relies on the node's scale.
Node& Child(Node& parent, const char* name, PrimitiveMesh shape, Vector3 local, Vector3 scale, Color color,
            bool solid) {
  Node& n = parent.GetScene().CreateNode(name, &parent);
  n.SetLocalPosition(local);
  n.SetLocalScale(scale);
  if (solid) n.AddComponent<BoxCollider>();
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) {
    m.primitive = shape;
    m.color = color;
  });
  return n;
}

}  // namespace

// One step of a linear congruential generator, whose unsigned state wraps on overflow by design.
// The low 8 bits, the least random ones, are dropped; the 24 left fit a float exactly, so u stays
// below 1.
float PropRandom::Range(float lo, float hi) {
  state_ = state_ * 1664525u + 1013904223u;
  const float u = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * u;
}

Node& PropBox(Scene& scene, const std::string& name, Vector3 centre, Vector3 size, float yaw, Color color) {
  Node& n = PropMesh(scene, name, centre, size, yaw, color);
  n.AddComponent<BoxCollider>();
  return n;
}

Node& PropMesh(Scene& scene, const std::string& name, Vector3 centre, Vector3 size, float yaw, Color color) {
  Node& n = scene.CreateNode(name);
  n.SetPosition(centre);
  n.SetEulerAngles({0, yaw, 0});
  n.SetLocalScale(size);
  n.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.color = color; });
  return n;
}

DoorSpot PropHouse(Scene& scene, const std::string& name, Vector3 base, float width, float depth, float yaw,
                   const HouseLook& look) {
  Node& house = scene.CreateNode(name);
  house.SetPosition(base);
  house.SetEulerAngles({0, yaw, 0});
  // Zero or negative storeys count as one.
  const float t = 0.3f, below = 1, h = look.height * static_cast<float>(std::max(1, look.storeys));
  // The walls span from -below to h. One storey of 3.2 m gives a centre at 1.1 and a height of
  // 4.2, so from -1 to 3.2.
  const float wallY = (h - below) * 0.5f, wallH = h + below;
  const float hw = width * 0.5f, hd = depth * 0.5f, door = 1.2f;
  Child(house, "Back Wall", PrimitiveMesh::Box, {0, wallY, hd}, {width, wallH, t}, look.wall, true);
  Child(house, "Left Wall", PrimitiveMesh::Box, {-hw, wallY, 0}, {t, wallH, depth}, look.wall, true);
  Child(house, "Right Wall", PrimitiveMesh::Box, {hw, wallY, 0}, {t, wallH, depth}, look.wall, true);
  // The doorway sits left of centre; the wall over it closes the front.
  const float doorLeft = -door * 0.5f - 0.8f, doorRight = doorLeft + door;
  // The doorway runs from x -1.4 to -0.2. A house 8 m wide gets 2.6 m of wall left of it and 4.2 m
  // right of it; the width must exceed 2.8 m for the left piece to have any.
  const float leftW = doorLeft + hw, rightW = hw - doorRight;
  Child(house, "Front Wall L", PrimitiveMesh::Box, {-hw + leftW * 0.5f, wallY, -hd}, {leftW, wallH, t}, look.wall,
        true);
  Child(house, "Front Wall R", PrimitiveMesh::Box, {hw - rightW * 0.5f, wallY, -hd}, {rightW, wallH, t}, look.wall,
        true);
  const float lintel = 2.4f;
  // Fills the doorway's width from 2.4 m up to the wall top, so the total height h must be above
  // 2.4.
  Child(house, "Lintel", PrimitiveMesh::Box, {doorLeft + door * 0.5f, (lintel + h) * 0.5f, -hd}, {door, h - lintel, t},
        look.wall, true);
  // A floor slab hides the ground inside and evens it out.
  Child(house, "Floor", PrimitiveMesh::Box, {0, -0.45f, 0}, {width, 1, depth}, Shade(look.wall, 0.7f), true);
  Child(house, "Roof", PrimitiveMesh::Box, {0, h + 0.2f, 0}, {width + 0.8f, 0.4f, depth + 0.8f}, look.roof, false);
  Child(house, "Ridge", PrimitiveMesh::Box, {0, h + 0.7f, 0}, {width * 0.7f, 0.6f, depth * 0.6f}, look.roof, false);
  // Dark windows on the sides and the back, one band per storey.
  const Color glass{0.16f, 0.2f, 0.26f};
  for (int s = 0; s < std::max(1, look.storeys); ++s) {
    const float y = look.height * (static_cast<float>(s) + 0.55f);
    // Windows start 1.5 m from the corner and repeat every 2.5 m while more than 1 m from the far
    // one: a width of 8 m gives x = -2.5, 0 and 2.5. The 0.16 offset puts the panes just proud of
    // the wall face at 0.15.
    for (float x = -hw + 1.5f; x < hw - 1; x += 2.5f)
      Child(house, "Window", PrimitiveMesh::Box, {x, y, hd + 0.16f}, {1.1f, 1.0f, 0.05f}, glass, false);
    for (float z = -hd + 1.5f; z < hd - 1; z += 2.5f) {
      Child(house, "Window", PrimitiveMesh::Box, {-hw - 0.16f, y, z}, {0.05f, 1.0f, 1.1f}, glass, false);
      Child(house, "Window", PrimitiveMesh::Box, {hw + 0.16f, y, z}, {0.05f, 1.0f, 1.1f}, glass, false);
    }
  }
  // Only yaw turns the house, so taking base.y off the world point leaves a height of 0 whatever
  // ground the house stands on.
  return {house.TransformPoint({doorLeft, 0, -hd}) - Vector3(0, base.y, 0), yaw};
}

void PropTree(Scene& scene, Vector3 base, float height, int kind) {
  Node& tree = scene.CreateNode(kind == 0 ? "Tree" : "Pine");
  tree.SetPosition(base);
  const float trunkH = kind == 0 ? height * 0.45f : height * 0.3f;
  Node& trunk = Child(tree, "Trunk", PrimitiveMesh::Cylinder, {0, trunkH * 0.5f - 0.3f, 0},
                      {0.4f, trunkH * 0.5f + 0.3f, 0.4f}, {0.36f, 0.25f, 0.15f}, false);
  // The trunk was made with solid false so that it gets this capsule in place of Child's box.
  trunk.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
    c.radius = 0.5f;
    c.height = 2;
  });
  if (kind == 0) {
    const float r = height * 0.55f;
    Child(tree, "Crown", PrimitiveMesh::Sphere, {0, trunkH + r * 0.35f, 0}, {r, r * 0.9f, r}, {0.22f, 0.42f, 0.18f},
          false);
  } else {
    const Color needles{0.13f, 0.3f, 0.17f};
    for (int i = 0; i < 3; ++i) {
      // The three tiers narrow going up: factors 1, 0.72 and 0.44.
      const float f = 1.0f - static_cast<float>(i) * 0.28f;
      Child(tree, "Crown", PrimitiveMesh::Sphere, {0, trunkH + height * 0.22f * static_cast<float>(i) + 0.6f, 0},
            {height * 0.35f * f, height * 0.32f, height * 0.35f * f}, needles, false);
    }
  }
}

void PropFence(Scene& scene, Vector3 a, Vector3 b) {
  const Vector3 d = b - a;
  // Length is measured on the ground, without the rise. Ends closer than 0.1 m make no fence,
  // which also covers two points straight above each other.
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  if (length < 0.1f) return;
  const float yaw = std::atan2(d.x, d.z) * Rad2Deg;
  const Color wood{0.5f, 0.38f, 0.24f};
  Node& fence = scene.CreateNode("Fence");
  fence.SetPosition((a + b) * 0.5f);
  fence.SetEulerAngles({0, yaw, 0});
  const float rise = b.y - a.y;
  Node& rails = Child(fence, "Rails", PrimitiveMesh::Box, {0, 0.55f, 0}, {0.12f, 1.1f, length}, wood, false);
  // Yaw already points local z from a to b; a negative pitch lifts the b end when b is higher.
  // Only the rails tilt, so the posts stay upright.
  rails.SetLocalEulerAngles({-std::atan2(rise, length) * Rad2Deg, 0, 0});
  rails.AddComponent<BoxCollider>();
  // About one post per 3 m: 10 m gives 4. The minimum of two puts one at either end and keeps
  // posts - 1 from being zero below.
  const int posts = std::max(2, static_cast<int>(length / 3) + 1);
  for (int i = 0; i < posts; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(posts - 1);
    Child(fence, "Post", PrimitiveMesh::Box, {0, 0.55f + rise * (s - 0.5f), length * (s - 0.5f)}, {0.2f, 1.4f, 0.2f},
          Shade(wood, 0.8f), false);
  }
}

void PropWater(Scene& scene, Vector3 centre, Vector3 size, float yaw) {
  // The height in size.y is ignored.
  Node& n = PropMesh(scene, "Water", centre, {size.x, 0.05f, size.z}, yaw, {0.2f, 0.42f, 0.6f, 0.7f});
  (void)n;
}

void EdgeWalls(Scene& scene, float halfSize, float height) {
  const float e = halfSize - 4;
  for (int side = 0; side < 4; ++side) {
    const float y = height * 0.5f;
    const Vector3 centre = side < 2 ? Vector3(side == 0 ? e : -e, y, 0) : Vector3(0, y, side == 2 ? e : -e);
    Node& wall = scene.CreateNode("Edge");
    wall.SetPosition(centre);
    wall.AddComponent<BoxCollider>([&](BoxCollider& b) {
      // The walls run the full side although they stand 4 m further in, so they cross at the
      // corners and leave no gap: a halfSize of 100 gives walls 200 m long at ±96.
      b.size = side < 2 ? Vector3(2, height, 2 * halfSize) : Vector3(2 * halfSize, height, 2);
    });
  }
}

}  // namespace Brakka::Scenes
