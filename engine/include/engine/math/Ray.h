#pragma once
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Node;

/// A half-line from origin along a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// What a ray, line or sphere cast struck. `collider` and `node` stay valid for the
/// frame in which the query ran; keep a handle to hold on to them longer.
struct RayHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Node* node = nullptr;
};

}  // namespace Engine
