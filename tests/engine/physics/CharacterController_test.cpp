#include "PhysicsTestScene.h"

using namespace PhysicsTest;

namespace {

class PhysicsCharacterController : public Fixture {
 protected:
  // Gravity then a horizontal move, as the player does every frame.
  void Walk(CharacterController& cc, Vector3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      cc.Move({0, -0.2f, 0});
      cc.Move(perStep);
      Steps(1);
    }
  }
};

}  // namespace

TEST_F(PhysicsCharacterController, StandsOnTheFloorAndReportsGrounded) {
  Floor();
  CharacterController& cc = Controller("Player", {0, 0.5f, 0});
  EXPECT_FALSE(cc.IsGrounded());
  for (int i = 0; i < 20; ++i) cc.Move({0, -0.1f, 0});
  EXPECT_TRUE(cc.IsGrounded());
  EXPECT_TRUE(HasFlag(cc.Flags(), CollisionFlags::Below));
  // Feet one skin above the top of the floor.
  EXPECT_NEAR(cc.GetNode().Position().y, cc.skinWidth, 0.01f);
  // A sideways move on flat ground keeps it grounded (the probe finds the floor).
  cc.Move({0.1f, 0, 0});
  EXPECT_TRUE(cc.IsGrounded());
  EXPECT_NEAR(cc.GetNode().Position().x, 0.1f, 1e-4f);
}

TEST_F(PhysicsCharacterController, LeavesTheGroundOffALedge) {
  StaticBox("Ledge", {0, -0.5f, 0}, {4, 1, 4});  // top at 0, edge at x = 2
  CharacterController& cc = Controller("Player", {0, 0.05f, 0});
  Walk(cc, {0.1f, 0, 0}, 15);
  EXPECT_TRUE(cc.IsGrounded());
  Walk(cc, {0.1f, 0, 0}, 15);  // centre 3 m out, well past the edge
  EXPECT_FALSE(cc.IsGrounded());
  EXPECT_LT(cc.GetNode().Position().y, -0.5f);
}

TEST_F(PhysicsCharacterController, WalkingIntoAWallSlidesAlongIt) {
  Floor();
  StaticBox("Wall", {0, 1, 2}, {20, 2, 0.2f});  // face at z = 1.9
  CharacterController& cc = Controller("Player", {0, 0.05f, 0});
  // Diagonally into the wall: the forward part is stopped, the sideways part kept.
  Walk(cc, {0.05f, 0, 0.1f}, 40);
  const Vector3 p = cc.GetNode().Position();
  EXPECT_NEAR(p.z, 1.9f - 0.5f - cc.skinWidth, 0.03f);
  EXPECT_GT(p.x, 1.8f);  // nearly all of 40 × 0.05
  EXPECT_TRUE(HasFlag(cc.Flags(), CollisionFlags::Sides));
  // Straight into it: no progress and no climbing.
  const Vector3 before = cc.GetNode().Position();
  Walk(cc, {0, 0, 0.1f}, 10);
  ExpectNear(cc.GetNode().Position(), before, 0.01f);
}

TEST_F(PhysicsCharacterController, StepsOntoLowLedgesButNotHighOnes) {
  Floor();
  struct Case {
    const char* name;
    float height;
    bool climbs;
  } cases[] = {
      {"rounded over", 0.15f, true},  // the capsule's round bottom rides up the edge
      {"stepped onto", 0.25f, true},  // too steep an edge for that: the step pass lifts it
      {"too high", 0.6f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& block = StaticBox("Block", {0, c.height / 2, 4}, {4, c.height, 4});  // near face at z = 2
    CharacterController& cc = Controller("Player", {0, 0.05f, 0});
    Walk(cc, {0, 0, 0.1f}, 40);
    const Vector3 p = cc.GetNode().Position();
    if (c.climbs) {
      EXPECT_GT(p.z, 3.0f);
      EXPECT_GE(p.y, c.height - 1e-3f);  // on top, at most a skin above it
      EXPECT_LE(p.y, c.height + cc.skinWidth + 1e-3f);
      EXPECT_TRUE(cc.IsGrounded());
    } else {
      EXPECT_LT(p.z, 1.5f);
      EXPECT_LT(p.y, 0.15f);
    }
    block.RemoveNow();
    cc.GetNode().RemoveNow();
    Steps(1);
  }
}

TEST_F(PhysicsCharacterController, ClimbsGentleSlopesButNotSteepOnes) {
  Floor();
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{30, true}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // A long ramp rising along +z from z = 2.
    Node& ramp = StaticBox("Ramp", {0, 0, 2}, {4, 0.2f, 12});
    ramp.SetEulerAngles({-c.degrees, 0, 0});
    ramp.SetPosition({0, std::sin(c.degrees * Deg2Rad) * 6, 2 + std::cos(c.degrees * Deg2Rad) * 6});
    CharacterController& cc = Controller("Player", {0, 0.05f, 0});
    Walk(cc, {0, 0, 0.1f}, 40);
    if (c.climbs) {
      EXPECT_GT(cc.GetNode().Position().y, 1.0f);
    } else {
      EXPECT_LT(cc.GetNode().Position().y, 0.4f);
    }
    ramp.RemoveNow();
    cc.GetNode().RemoveNow();
    Steps(1);
  }
}

TEST_F(PhysicsCharacterController, VelocityIsTheLastMoveOverTheGameDelta) {
  Floor();
  CharacterController& cc = Controller("Player", {0, 0.05f, 0});
  Steps(1);  // a frame of 0.02 s
  cc.Move({0.1f, 0, 0});
  ExpectNear(cc.Velocity(), {5, 0, 0}, 1e-3f);
  cc.Move({0, -1, 0});  // blocked by the floor 5 cm below: what it really moved, not what it was asked
  EXPECT_GE(cc.Velocity().y, -0.05f / 0.02f);
}

TEST_F(PhysicsCharacterController, ControllersBlockEachOtherAndRaysHitThem) {
  Floor();
  CharacterController& a = Controller("A", {0, 0.05f, 0});
  Controller("B", {0, 0.05f, 2});
  Walk(a, {0, 0, 0.1f}, 20);
  EXPECT_LT(a.GetNode().Position().z, 1.0f + 1e-3f);
  RayHit hit;
  ASSERT_TRUE(physics.Raycast(Ray({0, 1, -5}, Vector3::Forward()), hit));
  EXPECT_EQ(hit.node->name, "A");
  EXPECT_EQ(hit.collider, &a);
}

TEST_F(PhysicsCharacterController, DetectCollisionsOffHidesItFromOthersButItStillCollides) {
  Floor();
  CharacterController& a = Controller("A", {0, 0.05f, 0});
  CharacterController& b = Controller("B", {0, 0.05f, 2});
  b.detectCollisions = false;
  Walk(a, {0, 0, 0.1f}, 30);
  EXPECT_GT(a.GetNode().Position().z, 2.5f);  // walked through B
  RayHit hit;
  EXPECT_FALSE(physics.Raycast(Ray({5, 1, 2}, Vector3::Left()), hit, 10));
  Walk(b, {0, 0, 0}, 1);
  EXPECT_TRUE(b.IsGrounded());  // its own moves still meet the floor
  b.detectCollisions = true;
  EXPECT_TRUE(physics.Raycast(Ray({5, 1, 2}, Vector3::Left()), hit, 10));
}

TEST_F(PhysicsCharacterController, ADisabledControllerNeitherMovesNorBlocks) {
  Floor();
  CharacterController& a = Controller("A", {0, 0.05f, 0});
  a.SetEnabled(false);
  const Vector3 before = a.GetNode().Position();
  EXPECT_EQ(a.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(a.GetNode().Position(), before);
  EXPECT_FALSE(physics.Raycast(Ray({5, 1, 0}, Vector3::Left()), 10));
  a.SetEnabled(true);
  EXPECT_TRUE(physics.Raycast(Ray({5, 1, 0}, Vector3::Left()), 10));
}

TEST_F(PhysicsCharacterController, CrouchingShrinksTheCapsuleAndIgnoresItsOwnHitZones) {
  Floor();
  CharacterController& cc = Controller("Player", {0, 0.05f, 0});
  Node& head = MakeNode("Head", {0, 1.8f, 0}, &cc.GetNode());
  head.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.2f; });
  StaticBox("Beam", {0, 1.9f, 2}, {4, 0.6f, 1});  // underside at 1.6
  Walk(cc, {0, 0, 0.1f}, 20);
  EXPECT_LT(cc.GetNode().Position().z, 1.5f);  // the standing capsule does not fit under
  cc.height = 1.2f;
  cc.center = {0, 0.6f, 0};
  Walk(cc, {0, 0, 0.1f}, 30);
  EXPECT_GT(cc.GetNode().Position().z, 3.0f);
  EXPECT_NEAR(head.Position().z, cc.GetNode().Position().z, 1e-4f);  // children move with it
}

TEST_F(PhysicsCharacterController, ValidateCorrectsImpossibleValues) {
  LogCapture capture;
  Node& n = MakeNode("Player", {});
  auto& cc = n.AddComponent<CharacterController>([](CharacterController& c) {
    c.radius = -1;
    c.slopeLimit = 200;
    c.skinWidth = -0.1f;
  });
  EXPECT_GT(cc.radius, 0);
  EXPECT_FLOAT_EQ(cc.slopeLimit, 180);
  EXPECT_FLOAT_EQ(cc.skinWidth, 0);
  EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "CharacterController: 'Player' has "), 3);
}
