// Cars: a btRaycastVehicle per rigid body that has wheel colliders below it,
// and the wheel collider component itself.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/WheelCollider.h"
#include "physics/BulletConvert.h"
#include "physics/WorldImpl.h"

namespace Engine::PhysicsDetail {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  QueryFilter f;
  f.mask = impl_.matrix.Row(car_.layer);
  f.ignoreObject = car_.body.get();
  f.ignoreBody = &car_;
  f.ignoreSubtree = &car_.rb->GetNode();
  const QueryHit h = impl_.CastRay(FromBt(from), FromBt(to), f);
  if (!h.hit) return nullptr;
  result.m_hitPointInWorld = ToBt(h.point);
  result.m_hitNormalInWorld = ToBt(h.normal);
  result.m_distFraction = h.fraction;
  // Bullet's wheel friction needs a rigid body on the other side.
  if (auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(h.object))) return rb;
  return &impl_.fixedBody;
}

namespace {

// Each wheel's share of the car's weight: as near to equal as the wheel layout
// allows while the shares balance about the centre of mass (x, z relative to it).
void ComputeLoadShares(const std::vector<Vector3>& at, std::vector<float>& share) {
  const size_t n = at.size();
  share.assign(n, n ? 1.0f / float(n) : 0.0f);
  if (n < 3) return;
  btMatrix3x3 m(0, 0, 0, 0, 0, 0, 0, 0, 0);
  btVector3 mean(0, 0, 0);
  for (const Vector3& p : at) {
    const btVector3 d(1, p.x, p.z);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] += d[r] * d[c];
    mean += d / btScalar(n);
  }
  if (std::fabs(m.determinant()) < 1e-6f) return;
  const btVector3 lambda = m.inverse() * btVector3(0, -mean.y(), -mean.z());
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    share[i] = std::max(0.0f, 1.0f / float(n) + float(lambda.dot(btVector3(1, at[i].x, at[i].z))));
    total += share[i];
  }
  for (float& s : share) s = total > 0 ? s / total : 1.0f / float(n);
}

}  // namespace

void WorldImpl::AddWheel(WheelCollider& w) {
  if (std::find(wheels.begin(), wheels.end(), &w) == wheels.end()) wheels.push_back(&w);
  wheelsDirty_ = true;
}

void WorldImpl::RemoveWheel(WheelCollider& w) {
  std::erase(wheels, &w);
  if (VehicleRecord* v = w.vehicle_)
    for (WheelCollider*& slot : v->wheels)
      if (slot == &w) slot = nullptr;  // the car is rebuilt before its next step
  w.vehicle_ = nullptr;
  w.index_ = -1;
  wheelsDirty_ = true;
}

void WorldImpl::DriveVehicles(btDynamicsWorld* w, btScalar subStep) {
  // Before each Bullet sub-step integrates gravity, so that a car at rest reads
  // zero velocity between steps (as an action after the step it would not).
  auto* self = static_cast<WorldImpl*>(w->getWorldUserInfo());
  for (auto& v : self->vehicles)
    if (v->driving && v->body->body->isActive()) v->vehicle->updateVehicle(subStep);
}

void WorldImpl::DestroyVehicle(VehicleRecord& v) {
  v.driving = false;
  for (WheelCollider* w : v.wheels)
    if (w) {
      w->vehicle_ = nullptr;
      w->index_ = -1;
    }
  v.wheels.clear();
  v.vehicle.reset();
  v.raycaster.reset();
  if (v.body) v.body->vehicle = nullptr;
}

void WorldImpl::SyncVehicles() {
  wheelsDirty_ = false;
  // Which body each wheel belongs to now, in the order the wheels joined.
  std::vector<std::pair<BodyRecord*, WheelCollider*>> wanted;
  for (WheelCollider* w : wheels)
    if (BodyRecord* b = AttachedBody(w->GetNode()))
      wanted.push_back({b, w});
    else {
      w->vehicle_ = nullptr;
      w->index_ = -1;
    }
  for (auto& b : bodies) {
    std::vector<WheelCollider*> list;
    for (auto& [body, w] : wanted)
      if (body == b.get()) list.push_back(w);
    VehicleRecord* v = b->vehicle;
    if (list.empty()) {
      if (v) {
        DestroyVehicle(*v);
        std::erase_if(vehicles, [v](auto& p) { return p.get() == v; });
      }
      continue;
    }
    if (!v) {
      vehicles.push_back(std::make_unique<VehicleRecord>());
      v = vehicles.back().get();
      v->body = b.get();
      b->vehicle = v;
    }
    if (v->wheels == list && v->vehicle) continue;
    v->wheels = std::move(list);
    RebuildVehicle(*v);
  }
}

void WorldImpl::RebuildVehicle(VehicleRecord& v) {
  BodyRecord& b = *v.body;
  v.driving = false;
  v.vehicle.reset();
  if (!b.body) return;  // built with its body

  v.raycaster = std::make_unique<VehicleRaycaster>(*this, b);
  btRaycastVehicle::btVehicleTuning tuning;
  v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);

  const Node& car = b.rb->GetNode();
  const Vector3 P = car.Position();
  const Quaternion Rinv = car.Rotation().Inverse();
  std::vector<Vector3> fromCom;
  for (size_t i = 0; i < v.wheels.size(); ++i) {
    WheelCollider& w = *v.wheels[i];
    const Vector3 local = Rinv * (w.GetNode().Position() - P) - b.com;  // in the body's frame
    const bool front = car.InverseTransformPoint(w.GetNode().Position()).z > 0;
    // Axle along -x makes Bullet's forward +z and a positive steering turn right.
    v.vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionDistance, w.radius,
                        tuning, front);
    w.vehicle_ = &v;
    w.index_ = static_cast<int>(i);
    fromCom.push_back(local);
    if (w.substepSpeed_ >= 0) {
      v.speedThreshold = w.substepSpeed_;
      v.stepsBelow = w.substepsBelow_;
      v.stepsAbove = w.substepsAbove_;
    }
  }
  ComputeLoadShares(fromCom, v.loadShare);
  v.netBrake.assign(v.wheels.size(), 0.0f);
  v.vehicle->resetSuspension();
  if (!b.kinematic) {
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setSleepingThresholds(kCarSleepSpeed, kCarSleepSpin);
    b.body->activate(true);
  }
  v.driving = b.inWorld && !b.kinematic;
}

int WorldImpl::PrepareVehicles(float step) {
  int substeps = 1;
  for (auto& v : vehicles) {
    if (!v->driving) continue;
    const float speed = float(v->body->body->getLinearVelocity().length());
    substeps = std::max(substeps, speed < v->speedThreshold ? v->stepsBelow : v->stepsAbove);
  }
  substeps = std::clamp(substeps, 1, 10);
  const float sub = step / float(substeps);
  for (auto& v : vehicles) {
    if (!v->driving) continue;
    btRigidBody& body = *v->body->body;
    const float mass = body.getInvMass() > 0 ? float(1 / body.getInvMass()) : 1.0f;
    const float comHeight = float(body.getCenterOfMassPosition().y());
    const bool asleep = !body.isActive();
    for (size_t i = 0; i < v->wheels.size(); ++i) {
      WheelCollider* w = v->wheels[i];
      if (!w) continue;
      btWheelInfo& info = v->vehicle->getWheelInfo(int(i));
      const float radius = std::max(0.01f, w->radius);
      const float travel = std::max(0.0f, w->suspensionDistance);
      const float spring = std::max(0.0f, w->suspensionSpring.spring);
      // Bullet's spring is free at its rest length. Ours holds the wheel's share
      // of the car's weight at the target position, so its free length lies that
      // weight's deflection beyond the target (see WheelCollider.h).
      const float load = i < v->loadShare.size() ? v->loadShare[i] * mass * gravity.Magnitude() : 0.0f;
      const float sag = spring > 0 ? load / spring : 0.0f;
      const float rest = std::max(0.0f, travel * (1 - Clamp01(w->suspensionSpring.targetPosition)) + sag);
      // A wheel whose settings change wakes a sleeping car to settle on them. Some
      // follow the car's pose through gameplay a frame late (the tuning that
      // places the spring under the centre of mass), so the last step of a car
      // falling asleep still moves them by a few parts in a hundred thousand: a
      // change that small is no reason to wake.
      bool changed = false;
      auto set = [&changed](btScalar& field, float value) {
        if (field == value) return;
        if (std::fabs(value - float(field)) > 1e-3f * std::max({std::fabs(value), std::fabs(float(field)), 1e-3f}))
          changed = true;
        field = value;
      };
      set(info.m_suspensionRestLength1, rest);
      set(info.m_maxSuspensionTravelCm, rest * 100);  // a bump stop at the top of the travel
      set(info.m_wheelsRadius, radius);
      // Bullet's suspension is per kilogram of car.
      set(info.m_suspensionStiffness, spring / mass);
      set(info.m_wheelsDampingCompression, std::max(0.0f, w->suspensionSpring.damper) / mass);
      set(info.m_wheelsDampingRelaxation, float(info.m_wheelsDampingCompression));
      set(info.m_maxSuspensionForce, 1e9f);
      set(info.m_frictionSlip, std::max(0.0f, w->friction));
      // Roll influence scales the height at which tyre forces act below the
      // centre of mass: 1 at the contact point, 0 at the centre of mass.
      const float contactY = info.m_raycastInfo.m_isInContact
                                 ? float(info.m_raycastInfo.m_contactPointWS.y())
                                 : float(info.m_raycastInfo.m_hardPointWS.y()) - travel - radius;
      const float below = comHeight - contactY;
      set(info.m_rollInfluence, below > 1e-3f ? Clamp01(1.0f - w->forceAppPointDistance / below) : 1.0f);
      // Bullet lets any engine force override the brake; on a real wheel the two
      // torques oppose, so the larger wins by the difference.
      const float motor = w->motorTorque, brake = std::max(0.0f, w->brakeTorque);
      const float net = std::max(0.0f, std::fabs(motor) - brake);
      const float engineForce = std::copysign(net, motor) / radius;
      const float netBrake = std::max(0.0f, brake - std::fabs(motor));
      const float steering = w->steerAngle * Deg2Rad;
      // It wakes to be steered or to have its brake let off, too; an engine keeps
      // it awake even while it pushes against something and stands still.
      if (engineForce != 0 ||
          (asleep && (changed || netBrake < v->netBrake[i] || steering != float(info.m_steering))))
        body.activate(true);
      v->netBrake[i] = netBrake;
      v->vehicle->applyEngineForce(engineForce, int(i));
      v->vehicle->setBrake(netBrake / radius * sub, int(i));
      v->vehicle->setSteeringValue(steering, int(i));
    }
  }
  return substeps;
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

using PhysicsDetail::FromBt;
using PhysicsDetail::WorldImpl;

WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      suspensionSpring(o.suspensionSpring),
      forceAppPointDistance(o.forceAppPointDistance),
      friction(o.friction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle),
      substepSpeed_(o.substepSpeed_),
      substepsBelow_(o.substepsBelow_),
      substepsAbove_(o.substepsAbove_) {}

WheelCollider::~WheelCollider() = default;

void WheelCollider::OnEnable() {
  if (auto* w = WorldImpl::Of(*this, true)) w->AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (auto* w = WorldImpl::Of(*this, false)) w->RemoveWheel(*this);
}

void WheelCollider::Validate() {
  auto atLeast = [this](float& v, float lo, const char* field) {
    if (v >= lo) return;
    Log::Warning("WheelCollider: '" + GetNode().name + "' has " + field + " " + std::to_string(v) +
                 "; it must be at least " + std::to_string(lo) + " (set to that).");
    v = lo;
  };
  atLeast(radius, 0.01f, "radius");
  atLeast(suspensionDistance, 0.0f, "suspensionDistance");
  atLeast(suspensionSpring.spring, 0.0f, "suspensionSpring.spring");
  atLeast(suspensionSpring.damper, 0.0f, "suspensionSpring.damper");
  atLeast(friction, 0.0f, "friction");
  suspensionSpring.targetPosition = Clamp01(suspensionSpring.targetPosition);
}

float WheelCollider::SprungMass() const {
  if (!vehicle_ || index_ < 0 || size_t(index_) >= vehicle_->loadShare.size()) return 0;
  const btRigidBody* body = vehicle_->body->body.get();
  const float mass =
      body && body->getInvMass() > 0 ? float(1 / body->getInvMass()) : std::max(1e-4f, vehicle_->body->rb->mass);
  return vehicle_->loadShare[size_t(index_)] * mass;
}

bool WheelCollider::IsGrounded() const {
  if (!vehicle_ || !vehicle_->vehicle || index_ < 0) return false;
  return vehicle_->vehicle->getWheelInfo(index_).m_raycastInfo.m_isInContact;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (vehicle_ && vehicle_->vehicle && index_ >= 0) {
    // The wheel as of the car's current pose (Bullet placed it before the step).
    // Bullet's pose update starts by marking the wheel out of contact, for the
    // ray cast that follows it inside a step; a pose read between steps must
    // leave the wheel's contact as the step found it.
    btWheelInfo& info = vehicle_->vehicle->getWheelInfo(index_);
    const btWheelInfo::RaycastInfo contact = info.m_raycastInfo;
    vehicle_->vehicle->updateWheelTransform(index_, false);
    info.m_raycastInfo = contact;
    const btTransform& t = vehicle_->vehicle->getWheelTransformWS(index_);
    position = FromBt(t.getOrigin());
    rotation = FromBt(t.getRotation()).Normalized();
    return;
  }
  const Node& n = GetNode();
  position = n.Position() - n.Up() * suspensionDistance;
  rotation = n.Rotation();
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
  substepSpeed_ = std::max(0.0f, speedThreshold);
  substepsBelow_ = std::clamp(stepsBelowThreshold, 1, 10);
  substepsAbove_ = std::clamp(stepsAboveThreshold, 1, 10);
  if (vehicle_) {
    vehicle_->speedThreshold = substepSpeed_;
    vehicle_->stepsBelow = substepsBelow_;
    vehicle_->stepsAbove = substepsAbove_;
  }
}

}  // namespace Engine
