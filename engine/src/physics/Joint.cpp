/*
 * Links two rigid bodies with a cone-twist or hinge constraint and measures how far they have
 * turned from rest. Enabling a joint registers a record with the world; SyncJoints then makes,
 * keeps or drops the Bullet constraint according to whether both bodies are ready. The rest frames
 * are captured once, when the first constraint is made, and the angle methods compare the nodes'
 * present rotations against them. The joint sits on the body it moves, called B, and connectedBody
 * is A.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "physics/BulletConvert.h"
#include "physics/WorldImpl.h"

namespace Engine {

using PhysicsDetail::WorldImpl;

Joint::Joint(const Joint& o)
    : Component(o),
      kind(o.kind),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      swingLimit(o.swingLimit),
      twistLimit(o.twistLimit),
      lowerLimit(o.lowerLimit),
      upperLimit(o.upperLimit) {}

// A record still present here would be left pointing at a destroyed joint.
Joint::~Joint() {
  if (record_)
    if (auto* w = WorldImpl::Of(*this, false)) w->RemoveJoint(*this);
}

void Joint::VisitFields(FieldVisitor& v) {
  int k = static_cast<int>(kind);
  v("kind", k);
  // Any number other than 1 becomes a cone-twist, so stored data cannot produce an unknown kind.
  kind = k == 1 ? JointKind::Hinge : JointKind::ConeTwist;
  v("connectedBody", connectedBody);
  v("anchor", anchor);
  v("axis", axis);
  v("swingLimit", swingLimit);
  v("twistLimit", twistLimit);
  v("lowerLimit", lowerLimit);
  v("upperLimit", upperLimit);
}

void Joint::Validate() {
  swingLimit = Clamp(swingLimit, 0.0f, 180.0f);
  twistLimit = Clamp(twistLimit, 0.0f, 180.0f);
  // The lower limit stays at or below zero and the upper at or above it, so the rest angle 0 lies
  // within the hinge's range.
  lowerLimit = Clamp(lowerLimit, -180.0f, 0.0f);
  upperLimit = Clamp(upperLimit, 0.0f, 180.0f);
  if (axis.SqrMagnitude() < 1e-12f) {
    Log::Error("Joint: '" + GetNode().name +
               "' has no axis (0, 0, 0); it turns about up instead. Give it a direction.");
    axis = Vector3::Up();
  }
}

void Joint::OnEnable() {
  if (auto* w = WorldImpl::Of(*this, true)) w->AddJoint(*this);
}

void Joint::OnDisable() {
  if (auto* w = WorldImpl::Of(*this, false)) w->RemoveJoint(*this);
}

bool Joint::IsConnected() const { return record_ && record_->constraint; }

// The turn of B's joint frame as seen from A's. Both frames coincide at rest, which gives the
// identity; without captured frames or a connected body it is the identity too, so the angles read
// 0.
Quaternion Joint::Relative() const {
  const Rigidbody* other = connectedBody.Get();
  if (!record_ || !record_->framed || !other) return Quaternion::Identity();
  const Quaternion a = other->GetNode().Rotation() * record_->rotA;
  const Quaternion b = GetNode().Rotation() * record_->rotB;
  return (a.Inverse() * b).Normalized();
}

namespace {
// The turn of `q` about unit `axis` (the twist part of a swing-twist split), in degrees.
float TurnAbout(Quaternion q, Vector3 axis) {
  const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
  // The two arguments are in the ratio of the sine and cosine of half the turn: 0.707 and 0.707
  // give 45 degrees, doubled to 90.
  float angle = 2 * std::atan2(along, q.w) * Rad2Deg;
  // A quaternion and its negative are the same rotation, so the doubled angle can come out a full
  // turn off: 270 becomes -90.
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  return angle;
}
}  // namespace

float Joint::TwistAngle() const { return TurnAbout(Relative(), Vector3::Right()); }
float Joint::HingeAngle() const { return TurnAbout(Relative(), Vector3::Forward()); }

float Joint::SwingAngle() const {
  // How far the twist axis points away from where it rests.
  const Vector3 x = Relative() * Vector3::Right();
  // x.x is the cosine between the present and resting axis; rounding may carry it just past 1,
  // where acos would give NaN.
  return std::acos(Clamp(x.x, -1.0f, 1.0f)) * Rad2Deg;
}

}  // namespace Engine

namespace Engine::PhysicsDetail {

void WorldImpl::AddJoint(Joint& j) {
  if (j.record_) return;
  auto r = std::make_unique<JointRecord>();
  r->joint = &j;
  j.record_ = r.get();
  joints.push_back(std::move(r));
}

void WorldImpl::RemoveJoint(Joint& j) {
  JointRecord* r = j.record_;
  if (!r) return;
  // The constraint must leave Bullet before the record that owns it is erased.
  DropConstraint(*r);
  j.record_ = nullptr;
  std::erase_if(joints, [r](auto& p) { return p.get() == r; });
}

// Forgets the bodies but not the rest frames, so a constraint made again later keeps the original
// rest pose.
void WorldImpl::DropConstraint(JointRecord& j) {
  if (!j.constraint) return;
  bt.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

// A constraint refers to both of its bodies, so it has to go before either body does.
void WorldImpl::DropJointsOf(const BodyRecord& b) {
  for (auto& j : joints)
    if (j->constraint && (j->a == b.body.get() || j->b == b.body.get())) DropConstraint(*j);
}

void WorldImpl::SyncJoints() {
  for (auto& rec : joints) {
    JointRecord& j = *rec;
    Joint& joint = *j.joint;
    Rigidbody* other = joint.connectedBody.Get();
    BodyRecord* A = other && other->IsLive() ? other->record_ : nullptr;
    BodyRecord* B = AttachedBody(joint.GetNode());
    // Both bodies must exist in Bullet and differ; a joint whose body is its own connectedBody
    // gets no constraint.
    const bool ready = A && B && A != B && A->body && B->body && A->inWorld && B->inWorld;
    if (!ready) {
      DropConstraint(j);
      continue;
    }
    // Comparing the Bullet bodies themselves notices when one has been replaced, and the
    // constraint is then made anew.
    if (j.constraint && j.a == A->body.get() && j.b == B->body.get()) continue;
    DropConstraint(j);

    const Node& nodeA = other->GetNode();
    const Node& nodeB = joint.GetNode();
    // AttachedBody can return a body on a different node, and constraining that one would move the
    // wrong object.
    if (&B->rb->GetNode() != &nodeB) {
      if (!j.warned)
        Log::Error("Joint: '" + nodeB.name + "' has no Rigidbody of its own (it would move '" + B->rb->GetNode().name +
                   "'); put the joint on the node of the body it moves.");
      j.warned = true;
      continue;
    }
    // Captured once: doing it again for a bent limb would make the bent pose its new rest.
    if (!j.framed) {
      // The rest: the joint's frame (X along a cone's twist axis, Z along a hinge's
      // axis) at the anchor, as both nodes stand now.
      const Quaternion local = Quaternion::FromToRotation(
          joint.kind == JointKind::Hinge ? Vector3::Forward() : Vector3::Right(), joint.axis.Normalized());
      const Vector3 worldPos = nodeB.TransformPoint(joint.anchor);
      const Quaternion worldRot = nodeB.Rotation() * local;
      j.posB = joint.anchor;
      j.rotB = local;
      j.posA = nodeA.InverseTransformPoint(worldPos);
      j.rotA = nodeA.Rotation().Inverse() * worldRot;
      j.framed = true;
    }
    // Each frame from its node's space to its Bullet body's (centred on the mass).
    auto bodyFrame = [](const Node& n, const btRigidBody& body, Vector3 pos, Quaternion rot) {
      const btTransform nodeWorld = ToBt(n.Position(), n.Rotation());
      // The node transform carries no scale, so the anchor is scaled beforehand: an anchor of (0,
      // 1, 0) at scale 2 lies 2 units up.
      const btTransform frameWorld = nodeWorld * ToBt(Vector3::Scale(n.LossyScale(), pos), rot);
      return body.getWorldTransform().inverse() * frameWorld;
    };
    const btTransform frameA = bodyFrame(nodeA, *A->body, j.posA, j.rotA);
    const btTransform frameB = bodyFrame(nodeB, *B->body, j.posB, j.rotB);
    if (joint.kind == JointKind::Hinge) {
      auto hinge = std::make_unique<btHingeConstraint>(*A->body, *B->body, frameA, frameB);
      // Bullet reads the hinge's angle the other way round from our rule.
      hinge->setLimit(-joint.upperLimit * Deg2Rad, -joint.lowerLimit * Deg2Rad);
      j.constraint = std::move(hinge);
    } else {
      auto cone = std::make_unique<btConeTwistConstraint>(*A->body, *B->body, frameA, frameB);
      // Both swing directions get the same limit, which makes the cone round.
      cone->setLimit(joint.swingLimit * Deg2Rad, joint.swingLimit * Deg2Rad, joint.twistLimit * Deg2Rad);
      j.constraint = std::move(cone);
    }
    bt.addConstraint(j.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    j.a = A->body.get();
    j.b = B->body.get();
  }
}

}  // namespace Engine::PhysicsDetail
