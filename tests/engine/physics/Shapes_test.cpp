/*
 * Checks that terrain, mesh and trigger colliders take part in ray queries, contacts and character
 * movement with the shape their fields describe. Each test fills a component's fields, mostly in
 * the callback passed to AddComponent, and then probes the result with rays, falling boxes or a
 * walking controller. The terrain tests share one sloped terrain whose height at any x is (x + 5)
 * / 10 * 4, so hits can be compared with a formula.
 */
#include "PhysicsTestScene.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

using namespace PhysicsTest;

namespace {

class PhysicsShapes : public Fixture {
 protected:
  // A 10 × 10 m terrain at (-5, 0, -5) sloping up along x from 0 to 4 m, with a
  // 2 × 2 splat map: layer 0 on the west half, layer 1 on the east half, and the
  // north-east cell half and half.
  Terrain& SlopedTerrain() {
    Node& n = MakeNode("Terrain", {-5, 0, -5});
    Terrain& t = n.AddComponent<Terrain>([](Terrain& t) {
      t.size = {10, 4, 10};
      t.heightmapResolution = 3;
      // Rows run along x, one for each z. The values are fractions of size.y, so each row reads 0,
      // 2 and 4 m.
      t.heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
      t.alphamapWidth = t.alphamapHeight = 2;
      t.layerCount = 2;
      // Two weights for each cell, cells along x first: the last pair belongs to cell (1, 1).
      t.alphamaps = {1, 0, 0, 1, 1, 0, 0.5f, 0.5f};
      t.layerTextures = {11, 22};
    });
    // The collider takes its shape from the Terrain on the same node and logs an error without
    // one, so the Terrain is added first.
    n.AddComponent<TerrainCollider>();
    return t;
  }
};

}  // namespace

TEST_F(PhysicsShapes, RaysLandOnTheTerrainAtItsSampledHeight) {
  Terrain& t = SlopedTerrain();
  for (float x : {-4.0f, -1.0f, 0.0f, 2.5f, 4.0f}) {
    SCOPED_TRACE(x);
    RayHit hit;
    ASSERT_TRUE(physics.Raycast(Ray({x, 10, 1}, Vector3::Down()), hit));
    EXPECT_EQ(hit.node, &t.GetNode());
    // At x = 2.5 this gives 7.5 / 10 * 4 = 3 m, a point between two height samples.
    EXPECT_NEAR(hit.point.y, (x + 5) / 10 * 4, 1e-3f);
    EXPECT_NEAR(t.SampleHeight(hit.point), hit.point.y, 1e-3f);
  }
  EXPECT_FALSE(physics.Raycast(Ray({6, 10, 0}, Vector3::Down()), 20));  // off its edge
}

TEST_F(PhysicsShapes, TerrainNamesTheDominantPaintedLayer) {
  Terrain& t = SlopedTerrain();
  EXPECT_EQ(Terrain::Active(), &t);
  struct Case {
    Vector3 at;
    int layer;
  } cases[] = {
      {{-4, 0, -4}, 0},  // west
      {{4, 0, -4}, 1},   // east
      {{4, 0, 4}, 0},    // 50/50: the first layer wins
      {{-40, 0, 0}, 0},  // off the map: the nearest cell
  };
  for (const Case& c : cases) EXPECT_EQ(t.DominantLayerAt(c.at), c.layer) << c.at.x << "," << c.at.z;
  int x, z;
  t.AlphaCellAt({4, 0, 4}, x, z);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 1);
  EXPECT_FLOAT_EQ(t.AlphaWeight(1, 1, 1), 0.5f);
  EXPECT_EQ(t.layerTextures[size_t(t.DominantLayerAt({4, 0, -4}))], 22);
  // The active terrain has to be given up as soon as its node is switched off, with no step in
  // between.
  t.GetNode().SetActive(false);
  EXPECT_EQ(Terrain::Active(), nullptr);
}

TEST_F(PhysicsShapes, AControllerWalksUpTheTerrain) {
  SlopedTerrain();
  CharacterController& cc = Controller("Player", {-4, 0.5f, 0});
  for (int i = 0; i < 60; ++i) {
    // The downward move presses the controller onto the slope before each sideways one, so that it
    // stays grounded.
    cc.Move({0, -0.2f, 0});
    cc.Move({0.1f, 0, 0});
    Steps(1);
  }
  const Vector3 p = cc.GetNode().Position();
  EXPECT_GT(p.x, 0);
  EXPECT_NEAR(p.y, (p.x + 5) / 10 * 4, 0.25f);  // on the 22° slope, a skin or so above it
  EXPECT_TRUE(cc.IsGrounded());
}

TEST_F(PhysicsShapes, MeshCollidersCollideOnBothFaces) {
  Node& n = MakeNode("Ground", {0, 0, 0});
  n.AddComponent<MeshCollider>([](MeshCollider& m) {
    m.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles share the diagonal from vertex 0 to vertex 2; the rays below strike the sheet
    // from above and from beneath.
    m.indices = {0, 2, 1, 0, 3, 2};
  });
  RayHit hit;
  ASSERT_TRUE(physics.Raycast(Ray({1, 3, 1}, Vector3::Down()), hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  EXPECT_EQ(hit.node, &n);
  EXPECT_TRUE(physics.Raycast(Ray({1, -3, 1}, Vector3::Up())));
  Node& box = BodyBox("Box", {0, 2, 0});
  Steps(60);
  EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsShapes, CollidersWithoutAShapeSayWhatIsMissing) {
  LogCapture capture;
  MakeNode("Bare", {}).AddComponent<TerrainCollider>();
  Node& empty = MakeNode("Empty", {});
  empty.AddComponent<MeshCollider>();
  // Two steps but one message each: the complaint must not come back every step.
  Steps(2);
  EXPECT_EQ(capture.Count(LogLevel::Error,
                          "TerrainCollider: 'Bare' has no Terrain component; add one to the same node."),
            1);
  EXPECT_EQ(capture.Count(LogLevel::Error,
                          "MeshCollider: 'Empty' has no triangles; give it vertices and indices in threes."),
            1);
  EXPECT_FALSE(physics.Raycast(Ray({0, 5, 0}, Vector3::Down())));
  // Mended later, it joins.
  empty.GetComponent<MeshCollider>()->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
  empty.GetComponent<MeshCollider>()->indices = {0, 1, 2};
  // Switching off and on makes the collider build its shape anew from the triangles just given.
  empty.GetComponent<MeshCollider>()->SetEnabled(false);
  empty.GetComponent<MeshCollider>()->SetEnabled(true);
  EXPECT_TRUE(physics.Raycast(Ray({0, 5, 0}, Vector3::Down())));
}

TEST_F(PhysicsShapes, ATriggerOnABodyTravelsWithIt) {
  Node& body = BodyBox("Carrier", {0, 10, 0});
  Node& sensor = MakeNode("Sensor", {0, 10, 0}, &body);
  sensor.AddComponent<SphereCollider>([](SphereCollider& s) {
    s.radius = 2;
    s.isTrigger = true;
  });
  Recorder& log = sensor.AddComponent<Recorder>();
  // The sphere's lower edge sinks from 8 to 4 m in 0.8 s and passes the post, while the box stops
  // short at 5.5 m. The overlap therefore comes from the sensor alone.
  StaticBox("Post", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
  body.GetComponent<Rigidbody>()->useGravity = false;
  body.GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
  Steps(40);
  EXPECT_EQ(log.Count("Enter:Post"), 1);
  RayHit hit;
  // With triggers counted, the ray meets the sphere's top 2 m above the body before it can reach
  // the box inside.
  physics.queriesHitTriggers = true;
  ASSERT_TRUE(physics.Raycast(Ray({0, 20, 0}, Vector3::Down()), hit, 100, LayerMask::All()));
  EXPECT_EQ(hit.node, &sensor);
  EXPECT_NEAR(hit.point.y, body.Position().y + 2, 0.01f);
}
