#pragma once
// A world with a 20 x 20 m floor (top at y = 0) and helpers to add colliders and
// agents, for the navigation tests and benchmark.
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace NavTest {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

inline Node& AddBox(Scene& scene, const std::string& name, Vector3 position, Vector3 size,
                    Vector3 euler = Vector3::Zero()) {
  Node& n = scene.CreateNode(name);
  n.SetPosition(position);
  n.SetEulerAngles(euler);
  n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
  return n;
}

inline Node& AddFloor(Scene& scene, float size = 20.0f) {
  return AddBox(scene, "Floor", {0, -0.5f, 0}, {size, 1, size});
}

/// A wall 3 m tall across z = 2 from the floor's left edge to x = 4, leaving a gap
/// on the right (x from 4 to 10; 4.4 to 9.6 once the agent radius is kept clear).
inline Node& AddWall(Scene& scene) { return AddBox(scene, "Wall", {-3, 1.5f, 2}, {14, 3, 1}); }

template <class Configure>
NavAgent& AddAgent(Scene& scene, Vector3 position, Configure&& configure) {
  Node& n = scene.CreateNode("Agent");
  n.SetPosition(position);
  return n.AddComponent<NavAgent>(configure);
}
inline NavAgent& AddAgent(Scene& scene, Vector3 position) {
  return AddAgent(scene, position, [](NavAgent&) {});
}

/// Steps whole frames until `done` holds or `seconds` have passed.
template <class Done>
bool RunUntil(World& world, Done&& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    world.Step(kFrame);
    if (done()) return true;
  }
  return false;
}

inline void RunFor(World& world, float seconds) {
  RunUntil(
      world, [] { return false; }, seconds);
}

inline float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace NavTest
