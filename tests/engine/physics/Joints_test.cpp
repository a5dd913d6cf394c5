// Joints between rigid bodies: a hanging arm (a cone-twist shoulder and a hinged
// elbow) flung about keeps its limbs within their limits and comes to rest.
#include <cmath>

#include "engine/physics/Joint.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using namespace PhysicsTest;

struct Joints : Fixture {
  Node* torso = nullptr;
  Node* upper = nullptr;
  Node* fore = nullptr;
  Joint* shoulder = nullptr;
  Joint* elbow = nullptr;

  Node& Capsule(const std::string& name, Vector3 at, float mass) {
    Node& n = MakeNode(name, at);
    n.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
      c.radius = 0.05f;
      c.height = 0.3f;
    });
    n.AddComponent<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    return n;
  }

  // A heavy torso on the floor with an arm hanging off its side: the shoulder at
  // (0.3, 1.5), the upper arm and forearm 0.3 m each straight down.
  void Build() {
    Floor();
    torso = &BodyBox("Torso", {0, 1.3f, 0}, 30, {0.4f, 0.6f, 0.25f});
    upper = &Capsule("UpperArm", {0.3f, 1.35f, 0}, 2);
    fore = &Capsule("Forearm", {0.3f, 1.05f, 0}, 1.5f);
    shoulder = &upper->AddComponent<Joint>([&](Joint& j) {
      j.kind = JointKind::ConeTwist;
      j.connectedBody = torso->GetComponent<Rigidbody>();
      j.anchor = {0, 0.15f, 0};
      j.axis = {0, -1, 0};
      j.swingLimit = 40;
      j.twistLimit = 15;
    });
    elbow = &fore->AddComponent<Joint>([&](Joint& j) {
      j.kind = JointKind::Hinge;
      j.connectedBody = upper->GetComponent<Rigidbody>();
      j.anchor = {0, 0.15f, 0};
      j.axis = {1, 0, 0};
      j.lowerLimit = -110;
      j.upperLimit = 0;
    });
  }
};

TEST_F(Joints, AFlungArmKeepsItsJointsWithinTheirLimitsAndComesToRest) {
  Build();
  Steps(1);
  ASSERT_TRUE(shoulder->IsConnected());
  ASSERT_TRUE(elbow->IsConnected());
  EXPECT_NEAR(shoulder->SwingAngle(), 0, 0.5f) << "the pose it joined in is the rest";
  EXPECT_NEAR(elbow->HingeAngle(), 0, 0.5f);

  // Kicks every way, as hard as a body hitting the ground; the solver lets a joint
  // overshoot a little for a step, never far.
  const Vector3 kicks[] = {{0, 0, 5}, {5, 0, 0}, {0, 0, -5}, {-3, 3, 3}};
  float worstSwing = 0, worstTwist = 0, lowestHinge = 0, highestHinge = 0;
  for (const Vector3& kick : kicks) {
    fore->GetComponent<Rigidbody>()->SetVelocity(kick);
    upper->GetComponent<Rigidbody>()->SetAngularVelocity({kick.z, kick.x, 2});
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      worstSwing = std::max(worstSwing, shoulder->SwingAngle());
      worstTwist = std::max(worstTwist, std::fabs(shoulder->TwistAngle()));
      lowestHinge = std::min(lowestHinge, elbow->HingeAngle());
      highestHinge = std::max(highestHinge, elbow->HingeAngle());
      // The limbs stay joined: the elbow end of the upper arm stays at the forearm's top
      // (within a limb's thickness while a kick is being taken up).
      const Vector3 upperEnd = upper->TransformPoint({0, -0.15f, 0});
      const Vector3 foreTop = fore->TransformPoint({0, 0.15f, 0});
      ASSERT_LT(Vector3::Distance(upperEnd, foreTop), 0.08f) << "frame " << i;
    }
  }
  constexpr float kOvershoot = 8;
  EXPECT_LT(worstSwing, 40 + kOvershoot);
  EXPECT_GT(worstSwing, 15.0f) << "the kicks did swing the arm";
  // Bullet brings the twist back more softly than the swing.
  EXPECT_LT(worstTwist, 15 + 1.5f * kOvershoot);
  EXPECT_GT(lowestHinge, -110 - kOvershoot);
  EXPECT_LT(highestHinge, 0 + kOvershoot);
  EXPECT_LT(lowestHinge, -20.0f) << "the elbow did bend";

  Steps(250);  // five seconds more
  for (Node* part : {torso, upper, fore}) {
    EXPECT_LT(part->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f) << part->name << " at rest";
    EXPECT_LT(part->GetComponent<Rigidbody>()->AngularVelocity().Magnitude(), 0.2f) << part->name;
  }
}

TEST_F(Joints, ABodyRebuiltMidFallKeepsTheJointsRest) {
  Build();
  Steps(1);
  // A collider added to the forearm rebuilds its Bullet body; the elbow is made
  // again with the rest it found first, not the pose the arm has now.
  fore->GetComponent<Rigidbody>()->SetAngularVelocity({-8, 0, 0});
  Steps(10);
  const float bent = elbow->HingeAngle();
  ASSERT_LT(bent, -10.0f);
  Node& hand = MakeNode("Hand", fore->TransformPoint({0, -0.17f, 0}), fore);
  hand.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.04f; });
  Steps(1);
  EXPECT_TRUE(elbow->IsConnected());
  EXPECT_LT(elbow->HingeAngle(), -10.0f) << "still measured from the first rest";
  Steps(200);
  EXPECT_GT(elbow->HingeAngle(), -110 - 6.0f);
  EXPECT_LT(elbow->HingeAngle(), 6.0f);
}

}  // namespace
