/*
 * Turns a posed skeleton into jointed rigid bodies in one call. GoLimp checks that the bones are
 * present, then makes two passes over kBodyParts: the first gives each bone a collider and a body,
 * the second joins each bone to its parent's body. Collider lengths and joint axes come from world
 * positions at that moment, so the pose must be final before the call. kBodyParts, parts and ends
 * share the Part index.
 */
#include "game/enemies/EnemyRagdoll.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gamestate/Layers.h"

namespace Brakka {

using Engine::Node;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Build data for one bone, looked up by Part value, so the table rows must stay in enum order. The
// hinge flag decides which limits are read: lower and upper when true, swing and twist when false.
struct BodyPart {
  int parent;   // part index, -1 for the hips
  float share;  // of the body's mass
  float radius;
  bool hinge;
  float swing, twist;  // cone limits
  float lower, upper;  // hinge limits about the bone's X (+ folds a knee, - an elbow)
};

// Parents come before their children.
constexpr BodyPart kBodyParts[EnemyRagdoll::PartCount] = {
    {-1, 0.2f, 0.15f, false, 0, 0, 0, 0},                               // hips
    {EnemyRagdoll::Hips, 0.25f, 0.17f, false, 25, 15, 0, 0},            // chest, at the waist
    {EnemyRagdoll::Chest, 0.08f, 0.12f, false, 35, 30, 0, 0},           // head, at the neck
    {EnemyRagdoll::Chest, 0.03f, 0.055f, false, 70, 30, 0, 0},          // left shoulder
    {EnemyRagdoll::LeftUpperArm, 0.02f, 0.045f, true, 0, 0, -130, 5},   // left elbow
    {EnemyRagdoll::Chest, 0.03f, 0.055f, false, 70, 30, 0, 0},          // right shoulder
    {EnemyRagdoll::RightUpperArm, 0.02f, 0.045f, true, 0, 0, -130, 5},  // right elbow
    {EnemyRagdoll::Hips, 0.1f, 0.075f, false, 50, 20, 0, 0},            // left hip
    {EnemyRagdoll::LeftThigh, 0.07f, 0.055f, true, 0, 0, -5, 130},      // left knee
    {EnemyRagdoll::Hips, 0.1f, 0.075f, false, 50, 20, 0, 0},            // right hip
    {EnemyRagdoll::RightThigh, 0.07f, 0.055f, true, 0, 0, -5, 130},     // right knee
};

}  // namespace

// limp_ is neither visited here nor copied by the copy constructor, so a copy starts out not limp.
void EnemyRagdoll::VisitFields(Engine::FieldVisitor& v) {
  for (auto& p : parts) v("part", p);
  for (auto& e : ends) v("end", e);
  v("mass", mass);
  v("held", held);
}

void EnemyRagdoll::GoLimp() {
  if (limp_) return;
  // The check comes before limp_ is set and before anything is built, so a missing bone leaves the
  // skeleton as it was and a later call can try again. Missing far ends are allowed.
  for (int i = 0; i < PartCount; ++i)
    if (!parts[static_cast<size_t>(i)]) {
      Engine::Log::Error("EnemyRagdoll: '" + GetNode().name + "' lacks bone " + std::to_string(i) +
                         "; it falls with its death clip only. Give it every part its rig makes.");
      return;
    }
  limp_ = true;
  const int ignore = Engine::Layers::IgnoreQueries;
  const int zones = Engine::Layers::NameToLayer(Layers::EnemyDamagable);
  // The hit zones overlap the parts; let them fall through each other.
  if (zones >= 0) GetWorld().GetModule<Engine::PhysicsWorld>().SetLayerCollision(ignore, zones, false);

  Engine::Scene& scene = GetNode().GetScene();
  std::array<Engine::Rigidbody*, PartCount> bodies{};
  for (int i = 0; i < PartCount; ++i) {
    const BodyPart& s = kBodyParts[i];
    Node& bone = *parts[static_cast<size_t>(i)].Get();
    Node* end = ends[static_cast<size_t>(i)].Get();
    // The collider sits on a child node so that it can be shifted and turned along the limb
    // without moving the bone itself.
    Node& shape = scene.CreateNode(bone.name + " Shape", &bone);
    shape.layer = ignore;
    if (i == Head) {
      shape.SetLocalPosition({0, 0.1f, 0});
      shape.AddComponent<Engine::SphereCollider>([&](Engine::SphereCollider& c) { c.radius = s.radius; });
    } else if (i == Hips || i == Chest || !end) {
      // With no far end there is no limb direction to lay a capsule along, so the part gets a box
      // around a span of 0.2 straight up.
      const Vector3 span = end ? end->Position() - bone.Position() : Vector3(0, 0.2f, 0);
      shape.SetPosition(bone.Position() + span * 0.5f);
      shape.AddComponent<Engine::BoxCollider>([&](Engine::BoxCollider& c) {
        // For the hips, radius 0.15 gives a box 0.33 wide and 0.195 deep; the height is the span,
        // but at least 0.15.
        c.size = {s.radius * 2.2f, std::max(0.15f, span.Magnitude()), s.radius * 1.3f};
      });
    } else {
      // A capsule from the joint to the limb's far end.
      const Vector3 span = end->Position() - bone.Position();
      shape.SetPosition(bone.Position() + span * 0.5f);
      shape.SetRotation(Quaternion::FromToRotation(Vector3::Up(), span.Normalized()));
      shape.AddComponent<Engine::CapsuleCollider>([&](Engine::CapsuleCollider& c) {
        c.radius = s.radius;
        // The height stays just above two radii, so a very short limb still makes a valid capsule:
        // radius 0.055 gives at least 0.12.
        c.height = std::max(span.Magnitude(), 2 * s.radius + 0.01f);
      });
    }
    bodies[static_cast<size_t>(i)] = &bone.AddComponent<Engine::Rigidbody>([&](Engine::Rigidbody& r) {
      // At the default mass of 70 the chest weighs 17.5 and each forearm 1.4.
      r.mass = mass * s.share;
      // Some drag settles a heap of limbs within a couple of seconds.
      r.drag = 0.2f;
      r.angularDrag = 0.8f;
    });
  }
  if (Node* item = held.Get()) {
    // The item leaves the hand before it gets its own body, so the falling arm no longer carries
    // it.
    item->SetParent(nullptr, true);
    item->layer = ignore;
    item->AddComponent<Engine::BoxCollider>();
    item->AddComponent<Engine::Rigidbody>([](Engine::Rigidbody& r) { r.mass = 3; });
  }
  // A second pass, because a joint needs the body of its parent. It starts at 1 since the hips are
  // the root and have parent -1.
  for (int i = 1; i < PartCount; ++i) {
    const BodyPart& s = kBodyParts[i];
    Node& bone = *parts[static_cast<size_t>(i)].Get();
    bone.AddComponent<Engine::Joint>([&](Engine::Joint& j) {
      j.connectedBody = bodies[static_cast<size_t>(s.parent)];
      if (s.hinge) {
        j.kind = Engine::JointKind::Hinge;
        j.axis = {1, 0, 0};
        j.lowerLimit = s.lower;
        j.upperLimit = s.upper;
      } else {
        j.kind = Engine::JointKind::ConeTwist;
        Node* end = ends[static_cast<size_t>(i)].Get();
        const Vector3 along = end ? end->Position() - bone.Position() : bone.Up();
        // The axis is stored in the bone's own space, while along is a world direction. A far end
        // closer than about 0.0001 to the bone gives no usable direction, so the bone's up axis
        // stands in.
        j.axis = bone.InverseTransformDirection(along.SqrMagnitude() > 1e-8f ? along : bone.Up());
        j.swingLimit = s.swing;
        j.twistLimit = s.twist;
      }
    });
  }
}

}  // namespace Brakka
