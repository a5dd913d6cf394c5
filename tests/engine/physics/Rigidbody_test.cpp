/*
 * Drives rigid bodies through small scenes and compares their motion with figures worked out by
 * hand. A test builds nodes with colliders and bodies, sets fields or applies pushes, advances the
 * world with Steps, then reads back node positions, velocities or ray hits. One step lasts 0.02 s,
 * and the expected numbers rest on that. Pushes and field changes take effect in the steps that
 * follow them, so they come before the Steps call meant to show them.
 */
#include "PhysicsTestScene.h"

using namespace PhysicsTest;

namespace {
using PhysicsRigidbody = Fixture;
}

TEST_F(PhysicsRigidbody, FallsOntoTheFloorAndRestsThere) {
  Floor();
  Node& box = BodyBox("Box", {0, 3, 0});
  // 100 steps are 2 s. The 2.5 m drop takes about 0.7 s, which leaves more than a second to
  // settle.
  Steps(100);
  EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);  // the 1 m box rests on the top at y = 0
  EXPECT_NEAR(box.GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsRigidbody, FreeFallFollowsGravityAndDrag) {
  Node& noDrag = BodyBox("Plain", {0, 100, 0});
  // 10 m to the side, so that the two boxes fall without touching.
  Node& dragged = BodyBox("Dragged", {10, 100, 0});
  dragged.GetComponent<Rigidbody>()->drag = 1;
  Steps(50);  // one second
  // v = g t without drag; with drag 1 each step keeps 1 - 0.02 of the speed.
  EXPECT_NEAR(noDrag.GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.05f);
  float v = 0;
  // The loop repeats the body's own integration: drag scales the old speed first, then gravity is
  // added in full. The speed tends to -9.81 and stands near -6.24 after 50 steps, well apart from
  // the box without drag.
  for (int i = 0; i < 50; ++i) v = v * 0.98f - 9.81f * 0.02f;
  EXPECT_NEAR(dragged.GetComponent<Rigidbody>()->Velocity().y, v, 0.02f);
}

TEST_F(PhysicsRigidbody, ForceModesChangeVelocityByTheirRule) {
  // Force and Acceleration act over the step and so carry the factor 0.02; Force and Impulse are
  // divided by the mass. A mass of 2 keeps the four results apart: 0.04, 0.08, 2 and 4.
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step from a push of 4 on a 2 kg body
  } cases[] = {
      {ForceMode::Force, 4.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2},
      {ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Node& n = BodyBox("Pushed", {0, 10, 0}, 2);
    auto& rb = *n.GetComponent<Rigidbody>();
    rb.useGravity = false;
    rb.AddForce({4, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-3f);
    // Taken out at once, since the next case puts its body in the same place and the two would
    // overlap.
    n.RemoveNow();
  }
}

TEST_F(PhysicsRigidbody, ForceAtAPointOffTheCentreAlsoTurns) {
  Node& n = BodyBox("Pushed", {0, 10, 0});
  auto& rb = *n.GetComponent<Rigidbody>();
  rb.useGravity = false;
  // The push along z acts 0.5 m beside the centre along x, which gives a turn about y. The speed
  // is still that of a push through the centre.
  rb.AddForceAtPosition({0, 0, 1}, {0.5f, 10, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-3f);
  EXPECT_GT(std::fabs(rb.AngularVelocity().y), 0.1f);
}

TEST_F(PhysicsRigidbody, ExplosionPushesTheNearerBodyHarderAndSkipsOnesOutOfReach) {
  Node& near = BodyBox("Near", {2, 10, 0});
  Node& far = BodyBox("Far", {-4, 10, 0});
  Node& away = BodyBox("Away", {0, 10, 8});
  for (Node* n : {&near, &far, &away}) {
    n->GetComponent<Rigidbody>()->useGravity = false;
    // With a radius of 5 the boxes at 2 m and 4 m keep 60 and 20 of the 100, while the one 8 m
    // away gets nothing.
    n->GetComponent<Rigidbody>()->AddExplosionForce(100, {0, 10, 0}, 5, 0, ForceMode::Impulse);
  }
  Steps(1);
  const Vector3 vNear = near.GetComponent<Rigidbody>()->Velocity();
  const Vector3 vFar = far.GetComponent<Rigidbody>()->Velocity();
  EXPECT_NEAR(vNear.x, 100 * (1 - 2.0f / 5), 1e-2f);  // away from the centre, falling off linearly
  EXPECT_NEAR(vFar.x, -100 * (1 - 4.0f / 5), 1e-2f);
  EXPECT_EQ(away.GetComponent<Rigidbody>()->Velocity(), Vector3::Zero());
}

TEST_F(PhysicsRigidbody, KinematicBodyFollowsItsNodeAndPushesOthers) {
  Floor();
  Node& pusher = BodyBox("Pusher", {-2, 0.5f, 0}, 1, {1, 1, 1});
  pusher.GetComponent<Rigidbody>()->isKinematic = true;
  Node& crate = BodyBox("Crate", {0, 0.5f, 0});
  // 40 moves of 0.05 m bring the pusher from x = -2 to 0. Its front face ends at 0.5, so the
  // half-metre crate is shoved to about x = 1; the check at 0.8 leaves some slack.
  for (int i = 0; i < 40; ++i) {
    pusher.Translate({0.05f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher.Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-4f);  // no gravity, no push-back on a kinematic body
  EXPECT_GT(crate.Position().x, 0.8f);
}

TEST_F(PhysicsRigidbody, KinematicBodyReportsTheVelocityOfItsNodesMoveOverAStep) {
  const struct {
    const char* what;
    Vector3 move;   // metres a step
    Vector3 axis;   // turned about, a step
    float degrees;
  } cases[] = {
      {"still", {0, 0, 0}, {0, 1, 0}, 0},
      {"walking", {0.05f, 0, 0.02f}, {0, 1, 0}, 0},
      {"turning a little", {0, 0, 0}, {0, 1, 0}, 1.5f},
      {"turning about a slanted axis while moving", {0, -0.1f, 0.03f}, Vector3(1, 2, -1).Normalized(), 4},
      {"swung a third of a turn in one step", {0, 0, 0}, {0, 0, 1}, 120},
  };
  constexpr float kStep = 0.02f;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Node& n = BodyBox("Zone", {0, 10, 0});
    auto& rb = *n.GetComponent<Rigidbody>();
    rb.isKinematic = true;
    // Starting from a tilted pose shows that the angular velocity is given about world axes: the
    // turn below is multiplied from the left, so its axis is not the node's own.
    n.SetRotation(Quaternion::Euler(10, 30, 0));
    // The second step passes without a move, so the initial placing does not leak into the first
    // velocity measured.
    Steps(2);
    for (int i = 0; i < 3; ++i) {
      n.Translate(k.move);
      n.SetRotation(Quaternion::AngleAxis(k.degrees, k.axis) * n.Rotation());
      Steps(1);
      const Vector3 v = rb.Velocity(), w = rb.AngularVelocity();
      EXPECT_NEAR(Vector3::Distance(v, k.move / kStep), 0, 1e-3f) << "step " << i;
      // 1.5 degrees a step is about 1.31 rad/s and 120 degrees about 104.7. A step must stay under
      // half a turn, beyond which the two poses would read as a turn the other way.
      EXPECT_NEAR(Vector3::Distance(w, k.axis * (k.degrees * Deg2Rad / kStep)), 0, 1e-3f) << "step " << i;
    }
    Steps(1);
    EXPECT_EQ(rb.Velocity(), Vector3::Zero()) << "a step without a move";
    EXPECT_EQ(rb.AngularVelocity(), Vector3::Zero());
    n.RemoveNow();
  }
}

TEST_F(PhysicsRigidbody, TurningKinematicInFlightStopsAndReleasingKeepsTheNewVelocity) {
  Node& n = BodyBox("Grenade", {0, 10, 0});
  auto& rb = *n.GetComponent<Rigidbody>();
  Steps(10);
  rb.isKinematic = true;
  Steps(10);
  // Summed step by step, the fall is 0.216 m against 0.196 from the formula; the tolerance covers
  // that difference.
  EXPECT_NEAR(n.Position().y, 10 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);  // held where it was
  const float heldY = n.Position().y;
  Steps(5);
  EXPECT_FLOAT_EQ(n.Position().y, heldY);
  rb.isKinematic = false;
  // No step has run since the release, so the body has to take in the switch and keep this speed
  // at once.
  rb.SetVelocity({10, 7, 0});
  Steps(1);
  EXPECT_NEAR(rb.Velocity().x, 10, 1e-3f);
  EXPECT_NEAR(rb.Velocity().y, 7 - 9.81f * 0.02f, 1e-3f);
}

TEST_F(PhysicsRigidbody, MovingTheNodeTeleportsTheBody) {
  Floor();
  Node& box = BodyBox("Box", {0, 0.5f, 0});
  Steps(5);
  box.SetPosition({5, 3, 0});
  // A single step adds only about 4 mm of fall, so a height above 2.9 shows that the body took the
  // new place and did not pull the node back.
  Steps(1);
  EXPECT_NEAR(box.Position().x, 5, 1e-3f);
  EXPECT_GT(box.Position().y, 2.9f);
}

TEST_F(PhysicsRigidbody, ChildCollidersJoinTheBodyAndHitsNameTheOneStruck) {
  Node& soldier = MakeNode("Soldier", {0, 10, 0});
  Node& head = MakeNode("Head", {0, 10, 2}, &soldier);
  head.AddComponent<BoxCollider>();
  Node& leg = MakeNode("Leg", {0, 10, -2}, &soldier);
  leg.AddComponent<SphereCollider>();
  // The body comes after its children's colliders and has none on its own node, so it must gather
  // those already there.
  soldier.AddComponent<Rigidbody>();
  Steps(10);
  EXPECT_LT(soldier.Position().y, 10);
  EXPECT_EQ(head.GetComponent<Collider>()->AttachedRigidbody(), soldier.GetComponent<Rigidbody>());
  // Volume-weighted: the 1 m box weighs more than the 0.5 m sphere.
  const float box = 1, ball = 4.0f / 3.0f * Pi * 0.125f;
  // The ball's volume is about 0.524, which puts the centre near z = 0.625, toward the head.
  EXPECT_NEAR(soldier.GetComponent<Rigidbody>()->CenterOfMass().z, (2 * box - 2 * ball) / (box + ball), 1e-3f);
  for (Node* part : {&head, &leg}) {
    RayHit hit;
    ASSERT_TRUE(physics.Raycast(Ray(part->Position() + Vector3{0, 10, 0}, Vector3::Down()), hit));
    EXPECT_EQ(hit.node, part);
    EXPECT_EQ(hit.collider, part->GetComponent<Collider>());
    // Half the box's height and the sphere's radius are both 0.5, so one check serves the two
    // parts.
    EXPECT_NEAR(hit.point.y, part->Position().y + 0.5f, 1e-3f);
  }
}

TEST_F(PhysicsRigidbody, NestedBodiesEachKeepTheirOwnPose) {
  Floor();
  Node& hips = BodyBox("Hips", {0, 2, 0});
  Node& arm = MakeNode("Arm", {0, 5, 0}, &hips);
  arm.AddComponent<BoxCollider>();
  arm.AddComponent<Rigidbody>();
  Steps(10);  // both fall alike: the arm keeps its height above the hips
  // The arm's node hangs under the hips. If their fall were added to its own, this gap would
  // shrink.
  EXPECT_NEAR(arm.Position().y - hips.Position().y, 3, 1e-3f);
  Steps(150);  // the hips land on the floor, the arm on the hips
  EXPECT_NEAR(hips.Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(arm.Position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsRigidbody, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
  Floor();
  Node& box = BodyBox("Box", {0, 5, 0});
  Steps(20);
  box.GetComponent<Rigidbody>()->Remove();
  Steps(1);  // removed at the end of the frame
  EXPECT_EQ(box.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(physics.BodyCount(), 0);
  const float y = box.Position().y;
  // 20 steps drop it only about 0.8 m from 5 m, far from the floor.
  EXPECT_GT(y, 3);  // still in the air
  Steps(20);
  EXPECT_FLOAT_EQ(box.Position().y, y);
  RayHit hit;
  ASSERT_TRUE(physics.Raycast(Ray({0, 20, 0}, Vector3::Down()), hit));
  EXPECT_EQ(hit.node, &box);
  EXPECT_EQ(box.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsRigidbody, RemovedNodeLeavesTheWorldAndASpawnedCopyHasItsOwnBody) {
  Floor();
  Node& box = BodyBox("Box", {0, 5, 0});
  Steps(2);
  // Counted with the floor and the first box in place, so the later checks speak only of what the
  // copy adds and the removal takes away.
  const int objects = physics.ObjectCount();
  Node& copy = world.ActiveScene().Spawn(box, Vector3{3, 5, 0}, Quaternion::Identity());
  Steps(2);
  EXPECT_EQ(physics.ObjectCount(), objects + 1);
  EXPECT_EQ(physics.BodyCount(), 2);
  box.Remove();
  Steps(80);
  EXPECT_EQ(physics.ObjectCount(), objects);
  EXPECT_EQ(physics.BodyCount(), 1);
  EXPECT_NEAR(copy.Position().y, 0.5f, 0.05f);  // the copy fell on by itself
  EXPECT_NEAR(copy.Position().x, 3, 1e-3f);
}

TEST_F(PhysicsRigidbody, ConstraintsFreezeAxes) {
  Node& n = BodyBox("Frozen", {0, 10, 0});
  auto& rb = *n.GetComponent<Rigidbody>();
  // Gravity stays on and the push below is off centre, so both the height and the rotation have
  // something to resist.
  rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb.AddForceAtPosition({0, 0, 1}, {0.5f, 10, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_FLOAT_EQ(n.Position().y, 10);
  // An impulse of 1 on 1 kg gives 1 m/s, or 0.2 m in ten steps.
  EXPECT_GT(n.Position().z, 0.1f);
  EXPECT_EQ(rb.AngularVelocity(), Vector3::Zero());
}
