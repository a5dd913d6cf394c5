// Primitive and heightfield meshes: sizes, and fronts that face out (back faces
// are culled, so a face wound the wrong way would vanish on screen).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

// Checks generated meshes by measuring their vertices and by the winding of their triangles. The
// cross product of two edges gives the side a triangle faces, which is compared with its stored
// normal and, for primitives, with a direction pointing out of the shape. The last test damages
// arrays on purpose and expects a failed check that names the fault.
struct Bounds {
  // The box starts inside out, so the first vertex replaces both corners. A mesh without vertices
  // would leave it that way.
  Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const Mesh& m) {
  Bounds b;
  for (Vector3 v : m.vertices) {
    b.min = Vector3::Min(b.min, v);
    b.max = Vector3::Max(b.max, v);
  }
  return b;
}

// The outward direction of a surface point of each primitive, from its core.
Vector3 Outward(PrimitiveMesh kind, Vector3 p) {
  // The default case works for shapes centred on the origin, where the point itself already points
  // outward.
  switch (kind) {
    // A capsule's core is the segment from y -0.5 to 0.5, so the nearest core point is subtracted:
    // (0.3, 0.8, 0.4) gives (0.3, 0.3, 0.4).
    case PrimitiveMesh::Capsule: return p - Vector3{0, Clamp(p.y, -0.5f, 0.5f), 0};
    // A flat plane has no inside, and its points lie at right angles to its normal, so their dot
    // product would be 0.
    case PrimitiveMesh::Plane: return Vector3::Up();
    default: return p;
  }
}

TEST(RenderMesh, PrimitivesHaveTheirSizeAndFaceOutward) {
  struct Case {
    PrimitiveMesh kind;
    Vector3 size;
  } cases[] = {
      {PrimitiveMesh::Box, {1, 1, 1}},      {PrimitiveMesh::Sphere, {1, 1, 1}},
      {PrimitiveMesh::Capsule, {1, 2, 1}},  {PrimitiveMesh::Cylinder, {1, 2, 1}},
      {PrimitiveMesh::Plane, {10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Mesh m = Mesh::Primitive(c.kind);
    std::string why;
    ASSERT_TRUE(m.Check(why)) << why;
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    const Bounds b = BoundsOf(m);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.max[axis] - b.min[axis], c.size[axis], 1e-4f);
      // The two ends cancel when the shape is centred: a capsule running from y -1 to 1 has size 2
      // and sum 0.
      EXPECT_NEAR(b.max[axis] + b.min[axis], 0, 1e-4f) << "centred";
    }
    int wrong = 0, outwardFaults = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vector3 a = m.vertices[m.indices[i]], bb = m.vertices[m.indices[i + 1]], cc = m.vertices[m.indices[i + 2]];
      const Vector3 front = Vector3::Cross(bb - a, cc - a);
      const Vector3 centre = (a + bb + cc) / 3;
      // Zero counts as wrong too, so a triangle with no area fails as well as one wound backwards.
      if (Vector3::Dot(front, m.normals[m.indices[i]]) <= 0) ++wrong;
      if (Vector3::Dot(front, Outward(c.kind, centre)) <= 0) ++outwardFaults;
    }
    EXPECT_EQ(wrong, 0) << "triangles whose front disagrees with their normals";
    EXPECT_EQ(outwardFaults, 0) << "triangles facing into the shape";
  }
}

TEST(RenderMesh, HeightfieldFacesUpAndTiltsAwayFromRises) {
  // 3 x 2 samples over 4 x 2 m, rising along +X.
  const Mesh m = Mesh::Heightfield(3, 2, {4, 2}, {0, 1, 2, 0, 1, 2});
  ASSERT_EQ(m.vertices.size(), 6u);
  // 3 x 2 samples enclose 2 x 1 cells, each made of two triangles with three indices: 12 in all.
  ASSERT_EQ(m.indices.size(), 2u * 2u * 3u);
  // Samples run along x first, then z, so index 5 is column 2 of row 1, with height 2.
  EXPECT_EQ(m.vertices[5], (Vector3{4, 2, 2})) << "last sample: far right corner";
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "front faces up";
  }
  for (Vector3 n : m.normals) {
    EXPECT_NEAR(n.Magnitude(), 1, 1e-5f);
    // The ground climbs 2 over 4 metres, a slope of 0.5, so the normal is (-0.5, 1, 0) scaled to
    // unit length, about (-0.45, 0.89, 0).
    EXPECT_LT(n.x, -0.1f) << "a slope rising to +X leans its normals to -X";
    EXPECT_GT(n.y, 0.8f);
  }
}

TEST(RenderMesh, BrokenArraysAreReportedNotDrawn) {
  LogCapture log;
  // A 3 x 3 grid needs nine heights and gets three, so the result is an empty mesh and one logged
  // error.
  EXPECT_TRUE(Mesh::Heightfield(3, 3, {1, 1}, {0, 0, 0}).vertices.empty());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Mesh: a heightfield needs"), 1);

  struct Case {
    const char* what;
    void (*Break)(Mesh&);
    const char* reason;
  } cases[] = {
      {"indices not in threes", [](Mesh& m) { m.indices.pop_back(); }, "whole number of triangles"},
      {"index out of range", [](Mesh& m) { m.indices[0] = 99; }, "outside"},
      {"negative index", [](Mesh& m) { m.indices[0] = -1; }, "outside"},
      {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
      {"colours short", [](Mesh& m) { m.colors.assign(1, Color::Red()); }, "colours"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh plane, so faults cannot pile up from one case to the next.
    Mesh m = Mesh::Primitive(PrimitiveMesh::Plane);
    c.Break(m);
    std::string why;
    EXPECT_FALSE(m.Check(why)) << c.what;
    // Matching the reason proves that Check failed for the intended fault and not for some other
    // one.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

}  // namespace
