#pragma once
// A joint between two rigid bodies: the Rigidbody on this node and `connectedBody`, e.g. a forearm and its upper arm in
// a ragdoll.
//
// Bullet behind it: a btConeTwistConstraint (a shoulder, a hip, the neck: a swing
// cone round the twist axis and a twist about it) or a btHingeConstraint (an
// elbow, a knee: a turn about one axis between two angles). The joint's frame is
// fixed when it first joins the simulation, from the poses the two bodies have
// then: that relation is the joint's rest, where every angle reads 0. The two
// bodies do not collide with each other. Our layer rebuilds the Bullet constraint
// when either body is rebuilt (a collider added, a body re-enabled), keeping the
// rest it found first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

namespace PhysicsDetail {
struct JointRecord;
class WorldImpl;
}  // namespace PhysicsDetail

class Rigidbody;

enum class JointKind { ConeTwist, Hinge };

class Joint : public Component {
 public:
  Joint() = default;
  /// Copies the settings; the copy finds its own rest when it joins.
  Joint(const Joint& o);
  ~Joint() override;

  JointKind kind = JointKind::ConeTwist;
  /// The other body (the parent limb). Empty: the joint does nothing.
  Ref<Rigidbody> connectedBody;
  /// Where the bodies meet, in this node's local space (metres).
  Vector3 anchor;
  /// Cone: the twist axis (along the limb); hinge: the axis it turns about. In
  /// this node's local space; need not be unit length.
  Vector3 axis{0, 1, 0};
  /// Cone: how far the limb may swing away from its rest direction, and turn about it (degrees, >= 0).
  float swingLimit = 45;
  float twistLimit = 20;
  /// Hinge: the turn allowed each way from rest about `axis` (degrees), by the
  /// left-handed rule of Quaternion::AngleAxis; lower <= 0 <= upper.
  float lowerLimit = 0;
  float upperLimit = 120;

  /// Angles from the rest relation now (degrees), worked out from the two nodes'
  /// poses: the swing away from the rest direction, the twist about the twist
  /// axis, and for a hinge its signed turn. 0 before the joint has joined.
  float SwingAngle() const;
  float TwistAngle() const;
  float HingeAngle() const;
  /// Whether the Bullet constraint exists now.
  bool IsConnected() const;

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsDetail::WorldImpl;
  // The relative rotation of the frames (rest: identity).
  Quaternion Relative() const;
  PhysicsDetail::JointRecord* record_ = nullptr;
};

}  // namespace Engine
