// Meshes built in code: a terrain's painted layers carried onto its vertices, and
// parts whose faces look outward (back faces are culled: a part wound inside out
// would vanish on screen).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshBuilder.h"

using namespace Engine;

namespace {

TEST(MeshBuilder, ATerrainsMeshCarriesItsPaintedLayersBlendedBetweenCells) {
  World world;
  Node& n = world.ActiveScene().CreateNode("Hill");
  // Two splat cells across x: west all layer 0, east all layer 1; heights rise to the north.
  Terrain& t = n.AddComponent<Terrain>([](Terrain& t) {
    t.size = {20, 4, 10};
    t.heightmapResolution = 5;
    t.alphamapWidth = 2;
    t.alphamapHeight = 1;
    t.layerCount = 2;
  });
  t.alphamaps = {1, 0, 0, 1};
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) t.heights[size_t(z * 5 + x)] = float(z) / 4;
  const Mesh m = MeshBuilder::FromTerrain(t);
  std::string why;
  ASSERT_TRUE(m.Check(why)) << why;
  ASSERT_EQ(m.vertices.size(), 25u);
  ASSERT_EQ(m.layerWeights.size(), 25u);
  EXPECT_FLOAT_EQ(m.vertices[24].x, 20);
  EXPECT_FLOAT_EQ(m.vertices[24].y, 4) << "heights in metres";
  EXPECT_FLOAT_EQ(m.vertices[24].z, 10);
  // Cell centres sit at x = 5 and 15 m; the vertices at 0, 5, 10, 15, 20 m.
  const float west[5] = {1, 1, 0.5f, 0, 0};
  for (int x = 0; x < 5; ++x) {
    EXPECT_NEAR(m.layerWeights[size_t(x)].r, west[x], 1e-5f) << "column " << x;
    EXPECT_NEAR(m.layerWeights[size_t(x)].g, 1 - west[x], 1e-5f) << "column " << x;
    EXPECT_EQ(m.layerWeights[size_t(x)].b, 0);
  }

  t.heights.pop_back();  // a terrain whose arrays no longer match
  LogCapture log;
  EXPECT_TRUE(MeshBuilder::FromTerrain(t).vertices.empty());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "MeshBuilder: terrain 'Hill' has 24 heights"), 1);
}

TEST(MeshBuilder, EveryPartsFacesLookOutwardAndCarryItsColour) {
  const Color red{1, 0, 0};
  const Vector3 corners[8] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1},
                              {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}};
  struct Case {
    const char* name;
    std::function<void(Mesh&)> build;
    Vector3 inside;  // a point inside the (convex) part
  };
  const Case cases[] = {
      {"box", [&](Mesh& m) { MeshBuilder::Box(m, {1, 2, 3}, {2, 1, 4}, red, Quaternion::Euler(10, 30, 0)); },
       {1, 2, 3}},
      {"tube", [&](Mesh& m) { MeshBuilder::Tube(m, {0, 0, 0}, {0, 0, 3}, 0.5f, 0.2f, 8, red); }, {0, 0, 1.5f}},
      {"cone", [&](Mesh& m) { MeshBuilder::Tube(m, {0, 0, 0}, {1, 2, 0}, 0.6f, 0, 7, red); }, {0.3f, 0.6f, 0}},
      {"wedge", [&](Mesh& m) { MeshBuilder::Wedge(m, {0, 1, 0}, {4, 2, 3}, red); }, {0, 0.5f, 0}},
      {"hull", [&](Mesh& m) { MeshBuilder::Hull(m, corners, red); }, {0, 0.5f, 0}},
      {"closed dome", [&](Mesh& m) { MeshBuilder::Dome(m, {0, 0, 0}, 2, 1, 8, 3, red, true); }, {0, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    c.build(m);
    std::string why;
    ASSERT_TRUE(m.Check(why)) << why;
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    EXPECT_EQ(m.colors.front(), red);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vector3 a = m.vertices[size_t(m.indices[i])], b = m.vertices[size_t(m.indices[i + 1])],
                    d = m.vertices[size_t(m.indices[i + 2])];
      const Vector3 front = Vector3::Cross(b - a, d - a);
      if (front.SqrMagnitude() < 1e-10f) continue;
      EXPECT_GT(Vector3::Dot(front, (a + b + d) * (1.0f / 3) - c.inside), 0) << "triangle " << i / 3 << " faces in";
      EXPECT_GT(Vector3::Dot(front, m.normals[size_t(m.indices[i])]), 0) << "triangle " << i / 3 << " lit from behind";
    }
  }
  // An open dome is cloth: seen from inside too.
  Mesh cloth;
  MeshBuilder::Dome(cloth, {0, 0, 0}, 2, 1, 8, 3, red);
  int inward = 0;
  for (size_t i = 0; i < cloth.indices.size(); i += 3) {
    const Vector3 a = cloth.vertices[size_t(cloth.indices[i])];
    inward += Vector3::Dot(cloth.normals[size_t(cloth.indices[i])], a) < 0;
  }
  EXPECT_EQ(inward * 2, int(cloth.indices.size() / 3)) << "every panel twice, once each way";
}

}  // namespace
