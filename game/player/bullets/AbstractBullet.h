#pragma once
// The shared part of every bullet, the player's and the soldiers': a straight
// flight at constant speed, a line test each frame over the segment just covered,
// surface decals, and its end at the first hit or at lifeTime (removed, or back
// into its gun's pool).
//
// A shooter spawns a copy of a bullet template at its muzzle with the muzzle's
// rotation; nothing else is needed. The guns fire through a BulletPool
// (game/combat/BulletPool.h) instead: their bullets go idle at their end and are
// woken up for a later shot, starting as a new copy would. The position is a
// function of the game time since spawning, so a long frame covers a longer
// segment and a wall inside it is still hit. Bullets ignore gravity and are moved
// only by this code.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace Brakka {

class BulletPool;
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

  /// A pooled bullet taking up a new shot: the values Scene::Spawn would copy from
  /// `original`, the template's bullet (`prefab` is its node). Subclasses with
  /// fields of their own add them.
  virtual void CopySettings(const AbstractBullet& original, const Engine::Node& prefab);

 private:
  friend class BulletPool;

  // Queues the streak ending at `head` for this frame's drawing.
  void DrawTracer(Engine::Vector3 head) const;
  // Starts the flight from the node's current pose.
  void Launch();
  // The hit or the end of lifeTime: back to the pool while its gun lives, else removed.
  void End();

  // Set by BulletPool while it spawns a bullet it keeps.
  static inline bool spawningForPool_ = false;

  // A bullet's place in a pool. Not copied: a copy of a pooled bullet (Spawn of a
  // live bullet) is a plain bullet of its own.
  struct PoolPlace {
    // Spawned by a pool: its lifeTime is kept here, not by a timed removal.
    bool pooled = false;
    // Waiting in its pool for the next shot (node inactive).
    bool idle = false;
    // The gun whose pool keeps it; empty once that gun is gone.
    Engine::Ref<Engine::Behaviour> keeper;
    Engine::Ref<Engine::Node> prefab;
    PoolPlace() = default;
    PoolPlace(const PoolPlace&) {}
    PoolPlace& operator=(const PoolPlace&) = delete;
  };
  PoolPlace pool_;

};

}  // namespace Brakka
