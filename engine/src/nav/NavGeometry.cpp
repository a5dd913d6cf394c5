#include "nav/NavGeometry.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "nav/NavConvert.h"

namespace Engine {
namespace {

// Tessellation of round shapes: rings of latitude (even, so a capsule splits at
// the equator) by segments of longitude.
constexpr int kRings = 8;
constexpr int kSegments = 16;

Vector3 VertexAt(const NavGeometry& g, int i) {
  return {g.verts[i * 3], g.verts[i * 3 + 1], g.verts[i * 3 + 2]};
}

// The image of a local direction under the node's transform (scale included).
// It is not the transformed normal, but it lies on the same side of the
// transformed face, which is all the winding test needs.
Vector3 WorldDirection(const Node& node, Vector3 localPoint, Vector3 localDir) {
  return node.TransformPoint(localPoint + localDir) - node.TransformPoint(localPoint);
}

void AddBox(NavGeometry& g, const Node& node, const BoxCollider& box) {
  const Vector3 h = box.size * 0.5f;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    v[i] = g.AddVertex(node.TransformPoint(box.center + corner));
  }
  // Each face: four corners in order around it, and its local outward normal.
  struct Face {
    int a, b, c, d;
    Vector3 normal;
  };
  static constexpr Face kFaces[] = {
      {0, 2, 6, 4, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}},  {0, 1, 5, 4, {0, -1, 0}},
      {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}},
  };
  for (const Face& f : kFaces) {
    const Vector3 out = WorldDirection(node, box.center, f.normal);
    g.AddTriangle(v[f.a], v[f.b], v[f.c], out);
    g.AddTriangle(v[f.a], v[f.c], v[f.d], out);
  }
}

// A sphere of `radius` around `center`, or a capsule when `halfLength` > 0: the
// upper hemisphere raised and the lower one lowered by it along local Y.
void AddRound(NavGeometry& g, const Node& node, Vector3 center, float radius, float halfLength) {
  // Vertices on the sphere would cut its faces inside the surface; pushing them
  // out by the secant factor keeps the faces on or outside it.
  const float r = radius / std::cos(Pi / kSegments);
  struct Ring {
    float y, radius;
  };
  Ring rings[kRings + 2];
  int ringCount = 0;
  for (int i = 0; i <= kRings; ++i) {
    const float phi = Pi * static_cast<float>(i) / kRings;
    const float y = r * std::cos(phi), rr = r * std::sin(phi);
    if (i < kRings / 2) {
      rings[ringCount++] = {y + halfLength, rr};
    } else if (i > kRings / 2) {
      rings[ringCount++] = {y - halfLength, rr};
    } else {
      rings[ringCount++] = {halfLength, rr};
      if (halfLength > 0) rings[ringCount++] = {-halfLength, rr};
    }
  }
  auto local = [&](int ring, int seg) {
    const float theta = 2 * Pi * static_cast<float>(seg % kSegments) / kSegments;
    return center +
           Vector3{rings[ring].radius * std::cos(theta), rings[ring].y, rings[ring].radius * std::sin(theta)};
  };
  for (int ring = 0; ring + 1 < ringCount; ++ring) {
    for (int seg = 0; seg < kSegments; ++seg) {
      const Vector3 p[4] = {local(ring, seg), local(ring, seg + 1), local(ring + 1, seg + 1),
                            local(ring + 1, seg)};
      int v[4];
      for (int k = 0; k < 4; ++k) v[k] = g.AddVertex(node.TransformPoint(p[k]));
      // Outward from the nearest point of the axis segment.
      const Vector3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
      const float axisY = Clamp(mid.y - center.y, -halfLength, halfLength);
      const Vector3 axisPoint = center + Vector3{0, axisY, 0};
      const Vector3 out = WorldDirection(node, axisPoint, mid - axisPoint);
      g.AddTriangle(v[0], v[1], v[2], out);
      g.AddTriangle(v[0], v[2], v[3], out);
    }
  }
}

void AddMesh(NavGeometry& g, const Node& node, const MeshCollider& mesh) {
  const int base = g.VertexCount();
  for (const Vector3& v : mesh.vertices) g.AddVertex(node.TransformPoint(v));
  const int count = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      Log::Error("MeshCollider: triangle " + std::to_string(i / 3) + " of '" + node.name +
                 "' indexes past its " + std::to_string(count) +
                 " vertices; the navigation mesh skips the collider's remaining triangles.");
      return;
    }
    g.AddTriangle(base + a, base + b, base + c, Vector3::Up());
  }
}

// The terrain's height grid, two triangles a cell, their fronts up. A terrain
// collider without its Terrain is no shape (physics says so); skip it here too.
void AddTerrain(NavGeometry& g, const Node& node, const Terrain& t) {
  const int res = t.heightmapResolution;
  if (res < 2 || t.heights.size() != size_t(res) * size_t(res)) return;
  const int base = g.VertexCount();
  const float step = 1.0f / float(res - 1);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      const float h = Clamp01(t.heights[size_t(z) * size_t(res) + size_t(x)]);
      g.AddVertex(node.TransformPoint({float(x) * step * t.size.x, h * t.size.y, float(z) * step * t.size.z}));
    }
  for (int z = 0; z + 1 < res; ++z)
    for (int x = 0; x + 1 < res; ++x) {
      const int a = base + z * res + x, b = a + 1, c = a + res, d = c + 1;
      g.AddTriangle(a, c, d, Vector3::Up());
      g.AddTriangle(a, d, b, Vector3::Up());
    }
}

}  // namespace

int NavGeometry::AddVertex(Vector3 world) {
  float p[3];
  NavConvert::ToRecast(world, p);
  verts.insert(verts.end(), p, p + 3);
  return VertexCount() - 1;
}

void NavGeometry::AddTriangle(int a, int b, int c, Vector3 outward) {
  const Vector3 pa = VertexAt(*this, a), pb = VertexAt(*this, b), pc = VertexAt(*this, c);
  // Recast's front face is the one its normal (b - a) x (c - a) points out of.
  const Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
  if (normal.SqrMagnitude() < 1e-12f) return;
  float hint[3];
  NavConvert::ToRecast(outward, hint);
  Vector3 h{hint[0], hint[1], hint[2]};
  // A flattened shape (a box of zero height) has no outside: count its top.
  if (h.SqrMagnitude() < 1e-12f) h = Vector3::Up();
  if (Vector3::Dot(normal, h) < 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}

namespace {
// Collider::AttachedRigidbody asks for a live body; a staged scene has none yet.
bool OnRigidbody(const Collider& c) {
  for (const Node* n = &c.GetNode(); n; n = n->Parent())
    for (const auto& component : n->Components())
      if (auto* rb = dynamic_cast<const Rigidbody*>(component.get()); rb && rb->WouldBeLive()) return true;
  return false;
}
}  // namespace

NavGeometry CollectStaticGeometry(const Scene& scene, LayerMask layers) {
  NavGeometry g;
  for (const Collider* c : scene.FindComponents<Collider>()) {
    if (!c->WouldBeLive() || c->isTrigger || OnRigidbody(*c)) continue;
    const Node& node = c->GetNode();
    if (!layers.Contains(node.layer)) continue;
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
      AddBox(g, node, *box);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
      AddRound(g, node, sphere->center, sphere->radius, 0);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
      const float radius = capsule->radius;
      AddRound(g, node, capsule->center, radius, std::fmax(0.0f, capsule->height * 0.5f - radius));
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
      AddMesh(g, node, *mesh);
    } else if (dynamic_cast<const TerrainCollider*>(c)) {
      if (const Terrain* terrain = node.GetComponent<Terrain>()) AddTerrain(g, node, *terrain);
    }
  }
  return g;
}

}  // namespace Engine
