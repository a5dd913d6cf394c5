/*
 * Generates the primitive shapes and heightfields, recomputes normals and checks that a mesh's
 * arrays agree. The shape functions add vertices with their normals first and then triangles
 * through AddTriangle, which reads those normals to choose the winding. Heightfield works the
 * other way round: it fixes the winding itself and derives the normals from the triangles
 * afterwards. Check is what the renderer side calls before it uses a mesh.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Keeps positions and normals the same length and returns the new vertex's index for use in
// triangles.
int AddVertex(Mesh& m, Vector3 p, Vector3 n) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  return static_cast<int>(m.vertices.size()) - 1;
}

// Adds a triangle facing the way its vertex normals point, whatever order the
// caller gave: the shape code then never has to think about winding.
void AddTriangle(Mesh& m, int a, int b, int c) {
  const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
  // Swapping two corners reverses the face. A dot product of exactly 0, as for a triangle without
  // area, keeps the caller's order.
  if (Vector3::Dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(Mesh& m, int a, int b, int c, int d) {  // a b c d around the rim
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Each face gets four vertices of its own, 24 in total, because a corner shared between faces
// could hold just one normal and the edges would look rounded.
Mesh Box() {
  Mesh m;
  const Vector3 normals[6] = {Vector3::Right(), Vector3::Left(), Vector3::Up(),
                              Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
  for (Vector3 n : normals) {
    // Two axes across the face.
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
    const Vector3 v = Vector3::Cross(n, u);
    // The face centre lies half a unit out along the normal, giving a unit cube around the origin.
    const Vector3 c = n * 0.5f;
    const int a = AddVertex(m, c - u * 0.5f - v * 0.5f, n);
    const int b = AddVertex(m, c + u * 0.5f - v * 0.5f, n);
    const int d = AddVertex(m, c + u * 0.5f + v * 0.5f, n);
    const int e = AddVertex(m, c - u * 0.5f + v * 0.5f, n);
    AddQuad(m, a, b, d, e);
  }
  return m;
}

// Rings of latitude from the top pole to the bottom one. `stretch` pushes the
// upper half up and the lower half down by that much (a capsule's straight part);
// the equator ring is doubled so that the straight part gets its own band.
Mesh RoundBody(float radius, float stretch, int segments, int rings) {
  Mesh m;
  std::vector<int> ringStart;
  auto addRing = [&](float latitude, float yOffset) {
    ringStart.push_back(static_cast<int>(m.vertices.size()));
    const float y = std::sin(latitude), r = std::cos(latitude);
    // Runs one step past the last segment, so 32 segments make 33 vertices per ring. The last
    // repeats the first one's position, which spares the triangles below a wrap-around index.
    for (int j = 0; j <= segments; ++j) {
      const float lon = 2.0f * Pi * float(j) / float(segments);
      // Already of unit length, since y and r are the sine and cosine of the same angle.
      const Vector3 n{r * std::sin(lon), y, r * std::cos(lon)};
      AddVertex(m, n * radius + Vector3{0, yOffset, 0}, n);
    }
  };
  for (int i = 0; i <= rings; ++i) {
    const float latitude = Pi / 2 - Pi * float(i) / float(rings);
    // Exact for an even ring count: with 16 rings, i = 8 is the equator. A sphere has no stretch
    // and keeps a single ring there.
    const bool equator = 2 * i == rings;
    if (equator && stretch > 0) {
      addRing(latitude, stretch);
      addRing(latitude, -stretch);
    } else {
      addRing(latitude, i * 2 < rings ? stretch : -stretch);
    }
  }
  for (size_t k = 0; k + 1 < ringStart.size(); ++k)
    for (int j = 0; j < segments; ++j) {
      // a and b lie on the upper ring, c and d below them on the next one.
      const int a = ringStart[k] + j, b = a + 1, c = ringStart[k + 1] + j + 1, d = ringStart[k + 1] + j;
      // Triangles that shrink to a point at the poles are dropped.
      if (k != 0) AddTriangle(m, a, b, c);
      // In the first band a and b meet at the pole, so a-b-c has no area; in the last band c and d
      // meet, so a-c-d has none.
      if (k + 2 != ringStart.size()) AddTriangle(m, a, c, d);
    }
  return m;
}

// Radius 0.5 and height 2, since h is measured from the middle to each end.
Mesh Cylinder() {
  Mesh m;
  constexpr int segments = 32;
  constexpr float r = 0.5f, h = 1.0f;
  for (int j = 0; j <= segments; ++j) {
    const float a = 2.0f * Pi * float(j) / float(segments);
    const Vector3 n{std::sin(a), 0, std::cos(a)};
    AddVertex(m, n * r + Vector3{0, h, 0}, n);
    AddVertex(m, n * r - Vector3{0, h, 0}, n);
  }
  // The loop above added a top and a bottom vertex per step, so step j owns indices 2j and 2j + 1.
  for (int j = 0; j < segments; ++j) AddQuad(m, 2 * j, 2 * j + 2, 2 * j + 3, 2 * j + 1);
  // The caps need vertices of their own, as their normals point along the axis while those of the
  // side point outward.
  for (float side : {1.0f, -1.0f}) {
    const Vector3 n{0, side, 0};
    const int centre = AddVertex(m, n * h, n);
    for (int j = 0; j <= segments; ++j) {
      const float a = 2.0f * Pi * float(j) / float(segments);
      AddVertex(m, Vector3{std::sin(a) * r, side * h, std::cos(a) * r}, n);
    }
    for (int j = 0; j < segments; ++j) AddTriangle(m, centre, centre + 1 + j, centre + 2 + j);
  }
  return m;
}

// One quad of 10 x 10 units centred on the origin and facing up.
Mesh Plane() {
  Mesh m;
  const Vector3 n = Vector3::Up();
  const int a = AddVertex(m, {-5, 0, -5}, n), b = AddVertex(m, {5, 0, -5}, n);
  const int c = AddVertex(m, {5, 0, 5}, n), d = AddVertex(m, {-5, 0, 5}, n);
  AddQuad(m, a, b, c, d);
  return m;
}

}  // namespace

Mesh Mesh::Primitive(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return RoundBody(0.5f, 0.0f, 32, 16);
    case PrimitiveMesh::Capsule: return RoundBody(0.5f, 0.5f, 32, 16);
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Plane: return Plane();
  }
  // Reached when `kind` holds a number outside the enum; a box is drawn rather than nothing.
  return Box();
}

Mesh Mesh::Heightfield(int columns, int rows, Vector2 size, const std::vector<float>& heights) {
  Mesh m;
  // Comparing in size_t keeps the product from overflowing int. On failure the caller gets an
  // empty mesh, which still passes Check.
  if (columns < 2 || rows < 2 || heights.size() != size_t(columns) * size_t(rows)) {
    Log::Error("Mesh: a heightfield needs at least 2 x 2 samples and columns * rows heights; got " +
               std::to_string(columns) + " x " + std::to_string(rows) + " and " + std::to_string(heights.size()) +
               " heights.");
    return m;
  }
  m.vertices.reserve(heights.size());
  // Samples are read row by row, and the first one sits at x = 0, z = 0, so the field is not
  // centred. With size.x = 10 and three columns, x takes the values 0, 5 and 10.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      m.vertices.push_back({size.x * float(c) / float(columns - 1), heights[size_t(r) * columns + c],
                            size.y * float(r) / float(rows - 1)});
  m.indices.reserve(size_t(columns - 1) * (rows - 1) * 6);
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // With three columns the first cell has a = 0, b = 3, d = 4 and e = 1.
      const int a = r * columns + c, b = a + columns, d = b + 1, e = a + 1;
      // a (near-left), b (far-left), e (near-right): clockwise seen from above.
      m.indices.insert(m.indices.end(), {a, b, e, e, b, d});
    }
  m.RecalculateNormals();
  return m;
}

// Sums the face vectors around each vertex and then normalizes the sum, so large triangles count
// for more. The indices must already lie within the vertices, because they are used here without a
// test; one or two left-over indices at the end are ignored.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::Zero());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // The cross product's length is twice the area: the weighting comes free.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) {
    n = n.Normalized();
    // A vertex that belongs to no triangle, or whose faces cancel out, has no direction of its own
    // and gets up instead.
    if (n.SqrMagnitude() < 0.5f) n = Vector3::Up();
  }
}

// Stops at the first problem and describes it in `why`, which stays untouched when the mesh is
// sound. Normals, colours and layer weights may each be absent, but if present there must be one
// per vertex.
bool Mesh::Check(std::string& why) const {
  if (indices.size() % 3 != 0) {
    why = std::to_string(indices.size()) + " indices is not a whole number of triangles";
    return false;
  }
  for (int i : indices)
    if (i < 0 || size_t(i) >= vertices.size()) {
      why = "index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) + " vertices";
      return false;
    }
  if (!normals.empty() && normals.size() != vertices.size()) {
    why = std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) + " vertices";
    return false;
  }
  if (!colors.empty() && colors.size() != vertices.size()) {
    why = std::to_string(colors.size()) + " colours for " + std::to_string(vertices.size()) + " vertices";
    return false;
  }
  if (!layerWeights.empty() && layerWeights.size() != vertices.size()) {
    why = std::to_string(layerWeights.size()) + " layer weights for " + std::to_string(vertices.size()) + " vertices";
    return false;
  }
  return true;
}

}  // namespace Engine
