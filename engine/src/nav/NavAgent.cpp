/*
 * Fronts the navigation module for one agent: settings live here, while NavMesh::Impl plans and
 * moves. Enabling registers the agent and sets mesh_; disabling clears it, so calls that need the
 * crowd test mesh_ first. Position, velocity and corners are read from the live crowd agent and
 * converted out of Recast space.
 */
#include "engine/nav/NavAgent.h"

#include <cstdio>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "nav/NavConvert.h"
#include "nav/NavMeshImpl.h"

namespace Engine {

using NavConvert::FromRecast;

// Copies settings only: sharing the registration slot or crowd index would make two components
// drive one crowd agent.
NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      autoBraking(o.autoBraking),
      radius(o.radius),
      height(o.height),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped) {}

void NavAgent::OnEnable() { GetWorld().GetModule<NavMesh>().impl_->Register(*this); }

void NavAgent::OnDisable() {
  // The module may be destroyed first; its destructor nulls mesh_, which makes this a no-op.
  if (mesh_) mesh_->impl_->Unregister(*this);
}

bool NavAgent::SetDestination(Vector3 target) {
  if (!mesh_) {
    Log::Error("NavAgent: SetDestination on '" + GetNode().name +
               "' while the agent is disabled or its node inactive; enable it first.");
    return false;
  }
  // Builds the mesh on first use and plans at once, so the path is readable on return.
  return mesh_->impl_->SetDestination(*this, target);
}

// destination_ is the point snapped onto the mesh, or the reachable end of a partial path, not the
// raw target.
Vector3 NavAgent::Destination() const { return hasPath_ ? destination_ : NextPosition(); }

void NavAgent::ResetPath() {
  if (mesh_) mesh_->impl_->ResetPath(*this);
  hasPath_ = partial_ = false;
}

Vector3 NavAgent::SteeringTarget() const {
  const dtCrowdAgent* ag = mesh_ ? mesh_->impl_->CrowdAgent(*this) : nullptr;
  if (!hasPath_ || !ag) return NextPosition();
  return ag->ncorners > 0 ? FromRecast(ag->cornerVerts) : destination_;
}

float NavAgent::RemainingDistance() const { return mesh_ ? mesh_->impl_->RemainingDistance(*this) : 0.0f; }

Vector3 NavAgent::Velocity() const {
  const dtCrowdAgent* ag = mesh_ ? mesh_->impl_->CrowdAgent(*this) : nullptr;
  return ag ? FromRecast(ag->vel) : Vector3::Zero();
}

void NavAgent::SetVelocity(Vector3 velocity) {
  // The crowd's next update accelerates from this velocity towards the one it wants.
  if (dtCrowdAgent* ag = mesh_ ? mesh_->impl_->CrowdAgent(*this) : nullptr)
    NavConvert::ToRecast(velocity, ag->vel);
}

Vector3 NavAgent::NextPosition() const {
  const dtCrowdAgent* ag = mesh_ ? mesh_->impl_->CrowdAgent(*this) : nullptr;
  // With updatePosition off, this can differ from the node's position.
  return ag ? FromRecast(ag->npos) : GetNode().Position();
}

bool NavAgent::Warp(Vector3 point) {
  if (!mesh_) {
    Log::Error("NavAgent: Warp on '" + GetNode().name +
               "' while the agent is disabled or its node inactive; enable it first.");
    return false;
  }
  return mesh_->impl_->Warp(*this, point);
}

bool NavAgent::IsOnNavMesh() const {
  const dtCrowdAgent* ag = mesh_ ? mesh_->impl_->CrowdAgent(*this) : nullptr;
  return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavAgent::VisitFields(FieldVisitor& v) {
  v("speed", speed);
  v("acceleration", acceleration);
  v("angularSpeed", angularSpeed);
  v("stoppingDistance", stoppingDistance);
  v("autoBraking", autoBraking);
  v("radius", radius);
  v("height", height);
  v("updatePosition", updatePosition);
  v("updateRotation", updateRotation);
  v("isStopped", isStopped);
}

void NavAgent::Validate() {
  auto atLeast = [this](float& value, float minimum, const char* name) {
    if (value >= minimum) return;  // NaN fails the test too
    char text[32];
    // %g prints 0.01f as "0.01", without trailing zeros.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(minimum));
    Log::Warning("NavAgent: " + std::string(name) + " of '" + GetNode().name + "' is below " + text +
                 "; using " + text + ".");
    value = minimum;
  };
  atLeast(speed, 0.0f, "speed");
  atLeast(acceleration, 0.0f, "acceleration");
  atLeast(angularSpeed, 0.0f, "angularSpeed");
  atLeast(stoppingDistance, 0.0f, "stoppingDistance");
  // Crowd ranges scale with the radius, so it must stay positive: 0.01 gives a neighbour range of
  // 0.12.
  atLeast(radius, 0.01f, "radius");
  atLeast(height, 0.01f, "height");
}

}  // namespace Engine
