#pragma once
// A world with a physics module and helpers to build small scenes of real
// Bullet objects. Every test case makes its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace PhysicsTest {

using namespace Engine;

/// Records the trigger and contact hooks it receives, as "Enter:Other" lines.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("Enter:" + other.GetNode().name); }
  void OnTriggerExit(Collider& other) override { events.push_back("Exit:" + other.GetNode().name); }
  void OnContactBegin(Collider& other) override { events.push_back("Contact:" + other.GetNode().name); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class Fixture : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld& physics = world.GetModule<PhysicsWorld>();

  Node& MakeNode(const std::string& name, Vector3 position, Node* parent = nullptr) {
    Node& n = world.ActiveScene().CreateNode(name, parent);
    n.SetPosition(position);
    return n;
  }
  /// A static box (the floor, a wall) centred at `position`.
  Node& StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    Node& n = MakeNode(name, position);
    n.layer = layer;
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return n;
  }
  Node& Floor(float top = 0) { return StaticBox("Floor", {0, top - 0.5f, 0}, {100, 1, 100}); }
  /// A simulated box body of `mass` kg.
  Node& BodyBox(const std::string& name, Vector3 position, float mass = 1, Vector3 size = {1, 1, 1}) {
    Node& n = MakeNode(name, position);
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    n.AddComponent<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    return n;
  }
  /// A controller whose node stands at `feet` (capsule of 2 m, radius 0.5, centred 1 m up).
  CharacterController& Controller(const std::string& name, Vector3 feet, int layer = 0) {
    Node& n = MakeNode(name, feet);
    n.layer = layer;
    return n.AddComponent<CharacterController>([](CharacterController& c) {
      c.center = {0, 1, 0};
      c.height = 2;
      c.radius = 0.5f;
    });
  }
  /// Physics steps of 0.02 s: one frame per step.
  void Steps(int n) { world.RunFrames(n, 0.02f); }
};

inline void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace PhysicsTest
