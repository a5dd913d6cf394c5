#pragma once
// Collider components: the shapes the physics world (Bullet) simulates and queries,
// and that the navigation mesh is built from. Shapes are in the node's local
// space; the node's world pose and scale place them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

/// A named surface. Each collider holds its own copy; bullet decals match on
/// substrings of the name, so a copy keeps the name and adds " (Instance)".
struct PhysicsMaterial {
  std::string name = "Default";
  float friction = 0.6f;
  float bounciness = 0.0f;
};

class Collider : public Component {
 public:
  /// A trigger reports overlaps (OnTriggerEnter/Exit) and blocks nothing.
  bool isTrigger = false;
  /// The shape's centre in the node's local space.
  Vector3 center;

  /// The collider's own material. Setting it stores a copy whose name is the
  /// given name plus " (Instance)".
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& m);

  /// The rigid body that moves this collider (on this node or an ancestor), or
  /// nullptr for a static collider.
  Rigidbody* AttachedRigidbody() const;

  void VisitFields(FieldVisitor& v) override {
    v("isTrigger", isTrigger);
    v("center", center);
  }

 protected:
  PhysicsMaterial material_;
};

/// An axis-aligned box in local space; `size` is the full extent in metres.
class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("size", size);
  }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("radius", radius);
  }
};

/// A capsule along local Y; `height` is the full height including both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("radius", radius);
    v("height", height);
  }
};

/// A static triangle mesh (level geometry). Triangles index `vertices` in threes;
/// both faces collide.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> indices;
};

}  // namespace Engine
