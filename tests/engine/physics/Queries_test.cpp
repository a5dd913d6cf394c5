/*
 * Checks the layer tables, then asks rays, lines, sphere casts and overlaps about boxes whose
 * faces are easy to work out by hand. The layer tests need no world; the others run on the shared
 * fixture, so each starts with an empty scene and default query settings. New colliders can be
 * queried without a step, but a test that moves one after a query or step runs another step before
 * asking again. Expected distances come from the near face, which is the centre less half the
 * thickness.
 */
#include <functional>

#include "PhysicsTestScene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

using namespace PhysicsTest;

namespace {
using PhysicsQueries = Fixture;
}

TEST(PhysicsLayers, NamesAndIndicesMatchBothWays) {
  for (const char* name : {"Default", "IgnoreQueries", "UI", "Player", "EnemyDamagable", "Vehicle"}) {
    SCOPED_TRACE(name);
    const int layer = Layers::NameToLayer(name);
    ASSERT_GE(layer, 0);
    EXPECT_EQ(Layers::LayerToName(layer), name);
  }
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(31), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  // A name without a layer adds no bit, so the mask equals that of the two known names.
  EXPECT_EQ(Layers::MaskOf({"Player", "Vehicle", "Nope"}),
            LayerMask::Of(Layers::Player) | LayerMask::Of(Layers::Vehicle));
  // The ray tests below that pass no mask depend on this exclusion.
  EXPECT_FALSE(Layers::DefaultQueryMask().Contains(Layers::IgnoreQueries));
}

TEST(PhysicsLayers, CollisionMatrixIsSymmetric) {
  LayerCollisionMatrix m;
  EXPECT_TRUE(m.Collides(3, 7));
  // One call must clear both directions, because a pair may be looked up in either order. The
  // layer's collision with itself is stored separately and stays on.
  m.Set(3, 7, false);
  EXPECT_FALSE(m.Collides(3, 7));
  EXPECT_FALSE(m.Collides(7, 3));
  EXPECT_TRUE(m.Collides(3, 3));
  // An index of -1, which NameToLayer returns for an unknown name, is answered with false instead
  // of being used as a layer.
  EXPECT_FALSE(m.Collides(-1, 3));
}

TEST_F(PhysicsQueries, RayAndLineHitTheFirstColliderOnTheMaskAndSkipOthers) {
  // The near faces are at z = 2.9, 5.9 and 8.9, so each mask that finds anything has a farther box
  // it could wrongly report.
  StaticBox("Glass", {0, 1, 3}, {2, 2, 0.2f}, Layers::Vehicle);
  StaticBox("Wall", {0, 1, 6}, {2, 2, 0.2f});
  StaticBox("Far", {0, 1, 9}, {2, 2, 0.2f});
  const Ray ray({0, 1, 0}, Vector3::Forward());
  struct Case {
    const char* name;
    LayerMask mask;
    const char* expected;
    float distance;
  } cases[] = {
      {"every layer", LayerMask::All(), "Glass", 2.9f},
      {"default only", LayerMask::Of(Layers::Default), "Wall", 5.9f},
      {"vehicles only", LayerMask::Of(Layers::Vehicle), "Glass", 2.9f},
      {"nothing", LayerMask::None(), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RayHit hit;
    const bool rayHit = physics.Raycast(ray, hit, PhysicsWorld::Infinity, c.mask);
    ASSERT_EQ(rayHit, c.expected != nullptr);
    RayHit line;
    // The line is 20 m long and reaches past all three boxes, so it must agree with the unlimited
    // ray.
    ASSERT_EQ(physics.Linecast({0, 1, 0}, {0, 1, 20}, line, c.mask), rayHit);
    // After a miss there is no node to read, so the checks below would dereference nothing.
    if (!rayHit) continue;
    EXPECT_EQ(hit.node->name, c.expected);
    EXPECT_EQ(line.node, hit.node);
    EXPECT_EQ(hit.collider, hit.node->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.point, {0, 1, c.distance}, 1e-3f);
    ExpectNear(hit.normal, Vector3::Back(), 1e-3f);
  }
}

TEST_F(PhysicsQueries, CastsStopAtTheirLengthAndIgnoreWhatTheyStartIn) {
  StaticBox("Wall", {0, 1, 6}, {2, 2, 0.2f});
  // The near face is at 5.9: a cast of 5.8 ends 0.1 m short of it, and one of 6.0 gets 0.1 m past
  // it.
  EXPECT_FALSE(physics.Raycast(Ray({0, 1, 0}, Vector3::Forward()), 5.8f));
  EXPECT_TRUE(physics.Raycast(Ray({0, 1, 0}, Vector3::Forward()), 6.0f));
  EXPECT_FALSE(physics.Linecast({0, 1, 0}, {0, 1, 5.8f}));
  // A line with equal ends has no direction, and the zero direction below has none either; both
  // must count as misses.
  EXPECT_FALSE(physics.Linecast({0, 1, 0}, {0, 1, 0}));
  EXPECT_FALSE(physics.Raycast(Ray({0, 1, 6}, Vector3::Forward())));  // from inside the wall
  EXPECT_FALSE(physics.Raycast(Ray({0, 1, 0}, Vector3::Zero())));
}

TEST_F(PhysicsQueries, SphereCastReportsWhereTheSphereTouches) {
  StaticBox("Wall", {0, 1, 6}, {4, 4, 0.2f});
  RayHit hit;
  ASSERT_TRUE(physics.SphereCast({0.5f, 1, 0}, 0.5f, Vector3::Forward(), hit, 10));
  EXPECT_EQ(hit.node->name, "Wall");
  // The distance is how far the sphere's centre travels, 5.4 m here, while the point lies on the
  // wall itself, one radius further on. The last cast, 5.3 m long, therefore stops 0.1 m before
  // touching.
  EXPECT_NEAR(hit.distance, 5.9f - 0.5f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 5.9f, 1e-2f);
  ExpectNear(hit.normal, Vector3::Back(), 1e-2f);
  EXPECT_FALSE(physics.SphereCast({0.5f, 1, 0}, 0.5f, Vector3::Forward(), hit, 5.3f));
}

TEST_F(PhysicsQueries, GroundProbeFromInsideTheOwnCapsuleFindsTheFloor) {
  // The player's probe: a sphere of the controller's radius from 1 m above the
  // feet, straight down, on every default layer (the player's own too).
  Floor();
  CharacterController& cc = Controller("Player", {0, 0.1f, 0}, Layers::Player);
  RayHit hit;
  // The sphere starts at y = 1.1 inside the player's own capsule, which must not count as a hit.
  // It touches the floor after 0.6 m, within the 1.2 m allowed. The call goes through Physics
  // instead of the fixture's module, so it must also reach this test's world.
  ASSERT_TRUE(Physics::SphereCast(cc.GetNode().Position() + Vector3::Up(), cc.radius, Vector3::Down(), hit,
                                  0.6f * cc.height));
  EXPECT_EQ(hit.node->name, "Floor");
  EXPECT_NEAR(hit.distance, 1.1f - 0.5f, 1e-2f);
  cc.GetNode().SetPosition({0, 1, 0});
  Steps(1);
  // From y = 2 the sphere would need 1.5 m to touch the floor, more than the 1.2 m allowed.
  EXPECT_FALSE(Physics::SphereCast(cc.GetNode().Position() + Vector3::Up(), cc.radius, Vector3::Down(), hit,
                                   0.6f * cc.height));
}

TEST_F(PhysicsQueries, OverlapSphereFindsCollidersOnEveryLayerEachOnce) {
  StaticBox("Crate", {1, 0, 0}, {1, 1, 1});
  StaticBox("Zone", {0, 0, -1}, {1, 1, 1}, Layers::IgnoreQueries);
  StaticBox("Car", {0, 0, 1.2f}, {1, 1, 1}, Layers::Vehicle);
  StaticBox("Out", {5, 0, 0}, {1, 1, 1});
  Node& body = BodyBox("Body", {-1, 0, 0});
  // Its centre is about 1.17 m from the origin, so with a radius of 0.3 it comes within 0.87 m and
  // overlaps the query sphere. It belongs to the same body as its parent, yet both colliders must
  // be listed.
  Node& part = MakeNode("Part", {-1, 0, 0.6f}, &body);
  part.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.3f; });
  body.GetComponent<Rigidbody>()->useGravity = false;

  std::vector<std::string> names;
  for (Collider* c : physics.OverlapSphere(Vector3::Zero(), 1.0f)) names.push_back(c->GetNode().name);
  // Sorted because the query's order is not part of what is tested; a collider reported twice
  // would still show up as an extra name.
  std::sort(names.begin(), names.end());
  // Zone is found although its layer is outside the default ray mask: without a mask, an overlap
  // covers every layer.
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "Car", "Crate", "Part", "Zone"}));

  std::vector<Collider*> out;
  EXPECT_EQ(physics.OverlapSphere(Vector3::Zero(), 1.0f, out, LayerMask::Of(Layers::Vehicle)), 1);
  EXPECT_EQ(out.front()->GetNode().name, "Car");
}

TEST_F(PhysicsQueries, TriggersAndTheIgnoreLayerAreSkippedUnlessAsked) {
  Node& zone = StaticBox("Zone", {0, 1, 3}, {2, 2, 0.2f});
  zone.GetComponent<Collider>()->isTrigger = true;
  StaticBox("Helper", {0, 1, 5}, {2, 2, 0.2f}, Layers::IgnoreQueries);
  StaticBox("Wall", {0, 1, 7}, {2, 2, 0.2f});
  const Ray ray({0, 1, 0}, Vector3::Forward());
  RayHit hit;
  ASSERT_TRUE(physics.Raycast(ray, hit));
  EXPECT_EQ(hit.node->name, "Wall");
  // A mask of every layer brings in Helper but still not Zone, since triggers are left out by a
  // separate rule that the mask does not lift.
  ASSERT_TRUE(physics.Raycast(ray, hit, PhysicsWorld::Infinity, LayerMask::All()));
  EXPECT_EQ(hit.node->name, "Helper");
  EXPECT_TRUE(physics.OverlapSphere({0, 1, 3}, 0.5f).empty());
  // Applies to rays and overlaps alike, and from the next query on, with no step between.
  physics.queriesHitTriggers = true;
  ASSERT_TRUE(physics.Raycast(ray, hit));
  EXPECT_EQ(hit.node->name, "Zone");
  EXPECT_EQ(physics.OverlapSphere({0, 1, 3}, 0.5f).size(), 1u);
}

TEST_F(PhysicsQueries, QueriesSeeCollidersMovedThisFrame) {
  Node& wall = StaticBox("Wall", {0, 1, 6}, {2, 2, 0.2f});
  // Lets the wall settle into the world first, so the later query would expose a stale position.
  // After the move it covers x from 9 to 11, clear of the first ray.
  Steps(1);
  ASSERT_TRUE(physics.Raycast(Ray({0, 1, 0}, Vector3::Forward())));
  wall.SetPosition({10, 1, 6});
  Steps(1);
  EXPECT_FALSE(physics.Raycast(Ray({0, 1, 0}, Vector3::Forward())));
  RayHit hit;
  EXPECT_TRUE(physics.Raycast(Ray({10, 1, 0}, Vector3::Forward()), hit));
}

TEST_F(PhysicsQueries, MaterialCopiesCarryTheInstanceSuffixOnce) {
  Node& wall = StaticBox("Wall", {0, 1, 6}, {2, 2, 0.2f});
  auto& c = *wall.GetComponent<Collider>();
  c.SetMaterial({"Metal", 0.4f, 0.1f});
  EXPECT_EQ(c.Material().name, "Metal (Instance)");
  // Feeding a collider its own material back must not make the name "Metal (Instance) (Instance)".
  c.SetMaterial(c.Material());
  EXPECT_EQ(c.Material().name, "Metal (Instance)");
  // Spawning a copy brings the material along, both the name with its single suffix and the
  // friction.
  Node& copy = world.ActiveScene().Spawn(wall);
  EXPECT_EQ(copy.GetComponent<Collider>()->Material().name, "Metal (Instance)");
  EXPECT_FLOAT_EQ(copy.GetComponent<Collider>()->Material().friction, 0.4f);
}

TEST_F(PhysicsQueries, ShapesFollowTheNodeScaleAndRotation) {
  Node& box = StaticBox("Box", {0, 0, 0}, {1, 1, 1});
  box.SetLocalScale({4, 1, 1});
  Node& capsule = MakeNode("Capsule", {0, 0, 10});
  capsule.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
    c.radius = 0.5f;
    // The height includes the round ends: lying down, the capsule reaches x = -2, where caps added
    // on top would put the tip at -2.5.
    c.height = 4;
  });
  capsule.SetEulerAngles({0, 0, 90});  // lying along x
  RayHit hit;
  ASSERT_TRUE(physics.Raycast(Ray({-5, 0, 0}, Vector3::Right()), hit));
  EXPECT_NEAR(hit.point.x, -2, 1e-3f);
  ASSERT_TRUE(physics.Raycast(Ray({-5, 0, 10}, Vector3::Right()), hit));
  EXPECT_NEAR(hit.point.x, -2, 1e-3f);
  ASSERT_TRUE(physics.Raycast(Ray({0, 5, 10}, Vector3::Down()), hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

// Colliders whose nodes have not moved are not re-read each frame; one that moves
// again after a long rest, through its own node, an ancestor, its scale or its
// collider's centre, is found where it now is.
TEST_F(PhysicsQueries, AColliderThatMovesAfterRestingIsFoundWhereItNowIs) {
  struct Case {
    const char* what;
    std::function<void(Node& parent, Node& box, BoxCollider& collider)> move;
    float nearFace;  // z of the face the ray meets afterwards
  };
  // The box starts 1 m in front of its parent and is 1 m deep. Moving the parent to z = 10 puts
  // its centre at 11 and its face at 10.5. Scaling the parent by 10 stretches both offset and
  // depth, so the box runs from 5 to 15.
  const std::vector<Case> cases = {
      {"its node", [](Node&, Node& box, BoxCollider&) { box.SetLocalPosition({0, 0, 10}); }, 9.5f},
      {"its parent", [](Node& parent, Node&, BoxCollider&) { parent.SetPosition({0, 1, 10}); }, 10.5f},
      {"its collider's centre", [](Node&, Node&, BoxCollider& c) { c.center = {0, 0, 10}; }, 10.5f},
      {"its parent's scale", [](Node& parent, Node&, BoxCollider&) { parent.SetLocalScale({1, 1, 10}); }, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& parent = MakeNode("Parent", {0, 1, 0});
    Node& box = MakeNode("Box", {0, 1, 1}, &parent);
    box.SetLocalPosition({0, 0, 1});
    BoxCollider& collider = box.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {1, 1, 1}; });
    // Several still frames make the collider count as resting, the state from which a missed
    // change would go unnoticed.
    Steps(10);
    RayHit hit;
    ASSERT_TRUE(physics.Raycast(Ray({0, 1, -5}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-3f);
    c.move(parent, box, collider);
    Steps(1);
    ASSERT_TRUE(physics.Raycast(Ray({0, 1, -5}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.point.z, c.nearFace, 1e-3f);
    // Takes the child box along. Left behind by the first case at z = 9.5, it would block the ray
    // meant to reach 10.5 in the second.
    parent.RemoveNow();
    Steps(1);
  }
}
