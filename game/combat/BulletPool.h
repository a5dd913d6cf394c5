#pragma once
// The bullets one gun has fired, kept for its next shots: a bullet that hits
// something or outlives its lifeTime goes idle (its node inactive) instead of
// being removed, and the next shot of the same template wakes it up as a fresh
// copy of the template would start, so a gun that keeps firing takes memory only
// for as many bullets as fly at once.
//
// Only a plain template is pooled: one node with no children whose only
// component is an enabled bullet with a positive lifeTime (every bullet template
// of the game is). Any other template is spawned afresh per shot, as before.
//
// An idle bullet keeps its node and identity: a handle held across a bullet's end
// would see it again when it is reused. Nothing holds one: a hit's Damage.source
// and the player's bullet-hit event are read during the hit only.
//
// Owned by the gun's behaviour, which calls Clear() from its OnDestroy: idle
// bullets are removed with it, and bullets still in flight remove themselves at
// their end, as unpooled ones do. Declared here so both sides' guns can hold one;
// defined with the bullets.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Behaviour;
class Node;
}  // namespace Engine

namespace Brakka {

class AbstractBullet;

class BulletPool {
 public:
  BulletPool() = default;
  /// A copy starts empty: the bullets belong to the original's gun.
  BulletPool(const BulletPool&) {}
  BulletPool& operator=(const BulletPool&) { return *this; }

  /// A bullet made from `prefab` (an inactive template) at `position` with
  /// `rotation`, a root node of `owner`'s scene: an idle bullet of this template
  /// if there is one, else a new copy. `owner` is the gun's behaviour.
  Engine::Node& Fire(const Engine::Node& prefab, Engine::Vector3 position, Engine::Quaternion rotation,
                     Engine::Behaviour& owner);
  /// Removes the idle bullets and lets go of those in flight.
  void Clear();
  /// Bullets made so far, idle or flying (tests).
  int Size() const { return static_cast<int>(bullets_.size()); }

 private:
  std::vector<Engine::Ref<AbstractBullet>> bullets_;
};

}  // namespace Brakka
