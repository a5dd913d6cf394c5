#pragma once
// The shared part of every bullet, the player's and the soldiers': a straight
// flight at constant speed, a line test each frame over the segment just covered,
// surface decals, and self-removal at the first hit or at lifeTime.
//
// A shooter spawns a copy of a bullet template at its muzzle with the muzzle's
// rotation; nothing else is needed. The position is a function of the game time
// since spawning, so a long frame covers a longer segment and a wall inside it is
// still hit. Bullets ignore gravity and are moved only by this code.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace Brakka {

struct BulletDecals;

class AbstractBullet : public Engine::Behaviour {
 public:
  /// Metres per second along the start direction.
  float speed = 100;
  /// Carried to whatever the subclass hurts.
  float damage = 1;
  /// Game seconds after spawning at which an unhit bullet is removed.
  float lifeTime = 3;
  /// Layers the per-frame line test considers (set per template; the default is
  /// what casts hit unless told otherwise).
  Engine::LayerMask hitLayers = Engine::Layers::DefaultQueryMask();
  /// Decal table; none means no decals. Shared by every copy.
  std::shared_ptr<const BulletDecals> decals;
  /// The streak drawn behind the bullet (metres long, 0 for none), fading from
  /// clear at its tail to tracerColor at the bullet; drawn only, never hit-tested.
  float tracerLength = 3;
  float tracerWidth = 0.035f;
  Engine::Color tracerColor{1.0f, 0.86f, 0.55f, 0.9f};

  // --- set at spawning ------------------------------------------------------------------
  /// Game time at spawning.
  double _startShootTime = 0;
  /// World position at spawning.
  Engine::Vector3 _startPosition;
  /// Forward axis at spawning (unit length).
  Engine::Vector3 _startDirection{0, 0, 1};

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  /// What the bullet struck; called before the bullet is removed, after its decals.
  /// The record's collider and node are valid during the call only.
  virtual void OnBulletCollision(const Engine::RayHit& hit) = 0;

  void OnCreate() override;
  void OnFrame() override;

 private:
  // Queues the streak ending at `head` for this frame's drawing.
  void DrawTracer(Engine::Vector3 head) const;
};

}  // namespace Brakka
