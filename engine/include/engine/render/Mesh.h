#pragma once
// Triangle meshes for MeshRenderer: the built-in primitives and custom meshes
// (terrain, heightfields, anything a scene builder makes).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

/// The built-in shapes, in local space, centred on the node:
/// Box 1 x 1 x 1 m; Sphere 1 m across; Capsule and Cylinder 1 m across and 2 m
/// tall along Y (the collider defaults); Plane 10 x 10 m on XZ, facing +Y.
enum class PrimitiveMesh : uint8_t { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveMeshCount = 5;

/// Triangles in local space, in metres. A triangle's front is the side from which
/// its corners a, b, c run clockwise, i.e. Cross(b - a, c - a) points out of the
/// front (left-handed). Back faces are not drawn.
///
/// The renderer keeps a GPU copy of each mesh it draws and uploads it again when
/// Version() changes: call MarkChanged() after editing the arrays. Share a mesh
/// between renderers through the shared_ptr in MeshRenderer::mesh.
class Mesh {
 public:
  std::vector<Vector3> vertices;
  /// One per vertex, unit length. Left empty, they are computed when uploaded.
  std::vector<Vector3> normals;
  /// Optional, one per vertex; multiplied with the renderer's colour.
  std::vector<Color> colors;
  /// Optional, one per vertex: how much of painted layers 0..3 (r, g, b, a) covers
  /// the vertex, for a MeshRenderer whose layerSurfaces say what each layer is
  /// (terrain). Blended between vertices; need not add up to 1.
  std::vector<Color> layerWeights;
  /// Vertex indices in threes, like MeshCollider's.
  std::vector<int> indices;

  /// Smooth normals: each vertex gets the area-weighted mean of its triangles' faces.
  void RecalculateNormals();
  void MarkChanged() { ++version_; }
  uint64_t Version() const { return version_; }
  /// False, with the reason, when the arrays do not make a mesh: indices not in
  /// threes or out of range, normals, colours or layer weights not one per vertex.
  bool Check(std::string& why) const;

  static Mesh Primitive(PrimitiveMesh kind);
  /// A terrain grid of columns x rows height samples (each at least 2) spanning
  /// size.x metres along X and size.y metres along Z from the local origin.
  /// heights[row * columns + column] is the height in metres of the sample at
  /// (column * size.x / (columns - 1), row * size.y / (rows - 1)). Faces up.
  /// Returns an empty mesh (and logs) when the counts do not match.
  static Mesh Heightfield(int columns, int rows, Vector2 size, const std::vector<float>& heights);

 private:
  uint64_t version_ = 1;
};

}  // namespace Engine
