#pragma once
// Collider components: the shapes the physics world (Bullet) simulates and queries,
// and that the navigation mesh is built from. Shapes are in the node's local
// space; the node's world pose and scale place them.
//
// Bullet behind it: each collider builds one Bullet shape (btBoxShape,
// btSphereShape, btCapsuleShape, btBvhTriangleMeshShape). A collider on a node
// without a rigid body gets its own static btCollisionObject that follows the
// node; solid colliders of a rigid body become children of the body's
// btCompoundShape. Triggers are btCollisionObjects without contact response.
// Our layer adds layers, triggers with enter/exit tracking, materials by name
// and the link back to the node.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Rigidbody;
namespace PhysicsDetail {
struct ColliderRecord;
class WorldImpl;
}  // namespace PhysicsDetail

/// A named surface. Each collider holds its own copy; bullet decals match on
/// substrings of the name, so a copy keeps the name and adds " (Instance)".
/// Friction and bounciness go to Bullet as they are (Bullet multiplies the
/// frictions of the two surfaces in contact).
struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;
  float bounciness = 0.0f;
};

class Collider : public Component {
 public:
  Collider() = default;
  /// Copies the values, not the Bullet object: the copy builds its own when live.
  Collider(const Collider& o);
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerEnter/Exit) and blocks nothing.
  bool isTrigger = false;
  /// The shape's centre in the node's local space.
  Vector3 center;

  /// The collider's own material. Setting it stores a copy whose name is the
  /// given name plus " (Instance)".
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& m);

  /// The rigid body that moves this collider (on this node or an ancestor), or
  /// nullptr for a static collider. Only live bodies count.
  Rigidbody* AttachedRigidbody() const;

  void VisitFields(FieldVisitor& v) override {
    v("isTrigger", isTrigger);
    v("center", center);
    v("material.name", material_.name);
    v("material.friction", material_.friction);
    v("material.bounciness", material_.bounciness);
  }

 protected:
  // Joining and leaving the physics world; derived types that override these
  // call the base.
  void OnEnable() override;
  void OnDisable() override;

  PhysicsMaterial material_;

 private:
  friend class PhysicsDetail::WorldImpl;
  PhysicsDetail::ColliderRecord* record_ = nullptr;  // the world's; null while not live
};

/// An axis-aligned box in local space; `size` is the full extent in metres.
class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("size", size);
  }
  void Validate() override;
};

/// A sphere; with a non-uniform node scale the largest axis scales the radius.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("radius", radius);
  }
  void Validate() override;
};

/// A capsule along local Y; `height` is the full height including both caps.
/// A height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("radius", radius);
    v("height", height);
  }
  void Validate() override;
};

/// A static triangle mesh (level geometry). Triangles index `vertices` in threes;
/// both faces collide. Bullet builds a bounding-volume tree when the collider
/// goes live (costly for big meshes: build once at load). The world notices a
/// change of the vectors' sizes; to replace triangles of the same count,
/// disable and enable the collider. On a simulated rigid body a mesh follows
/// the body's node but does not push or weigh (use boxes, spheres, capsules).
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  void Validate() override;
};

}  // namespace Engine
