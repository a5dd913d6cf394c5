#pragma once
// The triangles a navigation mesh is built from: the static colliders of a scene,
// tessellated and placed in world space, in Recast's coordinates (see NavConvert).
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <vector>

#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Scene;

struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex, Recast space
  std::vector<int> tris;     // three vertex indices per triangle

  int VertexCount() const { return static_cast<int>(verts.size() / 3); }
  int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
  bool Empty() const { return tris.empty(); }

  /// Adds a vertex given in world space; returns its index.
  int AddVertex(Vector3 world);
  /// Adds a triangle of existing vertices, wound so that Recast sees its front
  /// face on the side of `outward` (world space). Recast treats a triangle as
  /// ground only when its front faces up, so closed shapes point outward and
  /// their undersides stay unwalkable. Degenerate triangles are dropped.
  void AddTriangle(int a, int b, int c, Vector3 outward);
};

/// Every live (or, in a staged scene, would-be live) solid, static collider (no
/// rigid body, not a trigger) of `scene` on
/// one of `layers`, as triangles. Boxes are exact; spheres and capsules are
/// tessellated slightly outside their surface; mesh colliders keep their triangles
/// and count their upper face as walkable whichever way they are wound, since both
/// faces of a mesh collider are solid; terrains give their height grid, two
/// triangles a cell.
NavGeometry CollectStaticGeometry(const Scene& scene, LayerMask layers);

}  // namespace Engine
