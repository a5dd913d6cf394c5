/*
 * Takes a parachutist from its random setup to the soldier that replaces it. OnStart finds the
 * template and draws the canopy delay and the drift; OnFrame then turns, probes and either drifts
 * or lands. The flag inAir, cleared first thing in Land, keeps the landing from happening twice.
 * Land shuffles the route on the template itself before spawning from it, so the new order also
 * stays in the template for later copies.
 */
#include "game/match/EnemyParachute.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBehaviour.h"

using Engine::Node;
using Engine::Vector3;

void EnemyParachute::OnStart() {
  Engine::Scene& scene = GetNode().GetScene();
  if (Name.empty()) {
    Engine::Log::Error("EnemyParachute: no soldier template names set on '" + GetNode().name +
                       "'; it will land as nobody.");
  } else {
    // The upper bound is excluded: three names give index 0, 1 or 2. An empty list has to be
    // caught before this draw.
    const std::string& chosen = Name[static_cast<size_t>(Engine::Random::RangeInt(0, static_cast<int>(Name.size())))];
    Enemy = scene.FindIncludingInactive(chosen);
    if (!Enemy) Engine::Log::Error("EnemyParachute: no soldier template named '" + chosen + "' in the scene.");
  }
  rot = scene.FindIncludingInactive(RotName);
  if (Node* e = Enemy.Get()) {
    enemyBehaviour = e->GetComponent<Brakka::EnemyBehaviour>();
    if (!enemyBehaviour) Engine::Log::Error("EnemyParachute: template '" + e->name + "' has no EnemyBehaviour.");
  }
  // The draws come from a seeded sequence, so adding, dropping or reordering one here changes the
  // results of those after it. The delay is 12, 13 or 14 seconds.
  StartRoutine(openAfter(static_cast<float>(Engine::Random::RangeInt(12, 15))));
  xRange = Engine::Random::RangeInt(0, 3);
  xVal = xRange != 0 ? Engine::Random::Range(0.1f, 0.3f) : Engine::Random::Range(-0.1f, -0.3f);
}

// The Refs are looked up after the wait, since their objects may go during those seconds. The
// waypoint name is for debug logs and does not affect the canopy.
Engine::Routine EnemyParachute::openAfter(float seconds) {
  co_await Engine::WaitSeconds{seconds};
  if (Engine::Log::Enabled(Engine::LogLevel::Debug))
    if (const Brakka::EnemyBehaviour* e = enemyBehaviour.Get())
      if (!e->PatrollingSettings.Waypoints.empty())
        if (const Node* d = e->PatrollingSettings.Waypoints.front().Destination.Get()) Engine::Log::Debug(d->name);
  if (Engine::Animator* a = Parachute01.Get()) a->SetBool("open", true);
}

bool EnemyParachute::CheckGrounded() const {
  const Node& node = GetNode();
  Engine::RayHit hit;
  // For an upright node with radius 0.3, the sphere's centre travels from 1 m above the node to
  // 0.2 m below it, so the probe reaches 0.5 m below the node.
  return Engine::Physics::SphereCast(node.Position() + node.Up(), radius, Vector3::Down(), hit, 1.2f);
}

void EnemyParachute::OnFrame() {
  Node& node = GetNode();
  // Turned before the probe, because the probe starts along the node's up axis.
  if (const Node* r = rot.Get()) node.SetRotation(r->Rotation());
  isGrounded = CheckGrounded();
  if (!inAir) return;
  if (isGrounded) {
    Land();
    return;
  }
  // A per-frame step, so a frozen frame (pause) must not move the parachutist.
  if (GetWorld().Time().gameDelta > 0) node.Translate({xVal, 0, 0.1f});
}

// Exchanges the destinations and leaves the other settings of both waypoints in place. Both draws
// may give the same index, and then the route stays as it was.
void EnemyParachute::ExcPoint() {
  Brakka::EnemyBehaviour* e = enemyBehaviour.Get();
  if (!e) return;
  auto& route = e->PatrollingSettings.Waypoints;
  const int n = static_cast<int>(route.size());
  if (n < 2) return;
  const auto a = static_cast<size_t>(Engine::Random::RangeInt(0, n));
  const auto b = static_cast<size_t>(Engine::Random::RangeInt(0, n));
  std::swap(route[a].Destination, route[b].Destination);
}

void EnemyParachute::Land() {
  inAir = false;
  Node& node = GetNode();
  if (Brakka::EnemyBehaviour* e = enemyBehaviour.Get()) {
    if (e->PatrollingSettings.Waypoints.size() < 2)
      Engine::Log::Error("EnemyParachute: template '" + e->GetNode().name + "' has " +
                         std::to_string(e->PatrollingSettings.Waypoints.size()) +
                         " patrol waypoints; at least 2 are needed to shuffle the route, so it is left as it is.");
    else
      for (int i = 0; i < Exchanges; ++i) ExcPoint();
  }
  if (const Node* original = Enemy.Get()) {
    // Just the yaw is kept, so the soldier stands upright even though the parachutist hung tilted.
    const float yaw = node.EulerAngles().y;
    landed_ = &node.GetScene().Spawn(*original, node.Position(), Engine::Quaternion::Euler(0, yaw, 0));
  }

  // The falling parts go; whatever else the scene hung on the node stays.
  const std::vector<Node*> children = node.Children();
  // Walks a copy of the child list, so removals cannot shift the indices or the count tested
  // below.
  for (size_t i = 0; i < children.size() && i < 2; ++i) children[i]->Remove();
  // With two children or fewer nothing foreign hangs on the node and it goes whole; with three or
  // more it stays and loses its falling parts one by one.
  if (children.size() <= 2) {
    node.Remove();
    return;
  }
  if (auto* a = node.GetComponent<Engine::Animator>()) a->Remove();
  if (auto* c = node.GetComponent<Engine::CapsuleCollider>()) c->Remove();
  if (auto* b = node.GetComponent<Engine::Rigidbody>()) b->Remove();
  Remove();
}

void EnemyParachute::Validate() {
  // Written as a test for "greater than 0" so that NaN, which fails every comparison, is replaced
  // as well.
  if (radius > 0) return;
  Engine::Log::Warning("EnemyParachute: radius " + std::to_string(radius) +
                       " is not positive; the ground probe uses 0.3 m.");
  radius = 0.3f;
}

void EnemyParachute::VisitFields(Engine::FieldVisitor& v) {
  v("enemyBehaviour", enemyBehaviour);
  for (std::string& n : Name) v("Name", n);
  v("Enemy", Enemy);
  v("rot", rot);
  v("isGrounded", isGrounded);
  v("radius", radius);
  v("Parachute01", Parachute01);
  v("xVal", xVal);
  v("xRange", xRange);
  v("inAir", inAir);
}
