// The character controller's move: push out of overlaps, collide and slide on
// Bullet capsule sweeps, step onto small ledges, probe the ground below.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "physics/BulletConvert.h"
#include "physics/WorldImpl.h"

namespace Engine {

// The copy list holds settings alone: the results of the last move (velocity_, flags_, grounded_)
// are left out, so a copy does not inherit them.
CharacterController::CharacterController(const CharacterController& o)
    : Collider(o),
      height(o.height),
      radius(o.radius),
      slopeLimit(o.slopeLimit),
      stepOffset(o.stepOffset),
      skinWidth(o.skinWidth),
      minMoveDistance(o.minMoveDistance),
      detectCollisions(o.detectCollisions) {}

CollisionFlags CharacterController::Move(Vector3 displacement) {
  if (!IsLive()) return CollisionFlags::None;
  return PhysicsDetail::WorldImpl::Of(*this, true)->MoveController(*this, displacement);
}

Vector3 CharacterController::WorldCenter() const { return GetNode().TransformPoint(center); }

void CharacterController::Validate() {
  // Pulls a field into lo..hi and logs the old and new values. NaN fails both comparisons in the
  // range test, so it reaches the repair too.
  auto fix = [this](float& v, float lo, float hi, const char* field) {
    if (v >= lo && v <= hi) return;
    // NaN has no nearest bound, so it becomes the lower one.
    const float fixed = std::isnan(v) ? lo : Clamp(v, lo, hi);
    Log::Warning("CharacterController: '" + GetNode().name + "' has " + field + " " + std::to_string(v) +
                 "; it must lie in " + std::to_string(lo) + ".." + std::to_string(hi) + " (set to " +
                 std::to_string(fixed) + ").");
    v = fixed;
  };
  // Radius and height come first because later limits are read from them: with radius 0.5, a
  // skinWidth of 0.8 becomes 0.5, and with height 2 a stepOffset of 3 becomes 2.
  fix(radius, 1e-3f, 1e4f, "radius");
  fix(height, 0.0f, 1e4f, "height");
  fix(slopeLimit, 0.0f, 180.0f, "slopeLimit");
  fix(stepOffset, 0.0f, std::max(0.0f, height), "stepOffset");
  fix(skinWidth, 0.0f, radius, "skinWidth");
  fix(minMoveDistance, 0.0f, 1e4f, "minMoveDistance");
  isTrigger = false;  // a controller is always solid
}

namespace PhysicsDetail {
namespace {

// What the sweeps of one move share. It holds references to the world and the capsule, so it must
// not outlive the move.
struct MoveContext {
  const WorldImpl& impl;
  const btConvexShape& shape;
  QueryFilter filter;
  float skin = 0;
  float cosSlope = 0;
  float cylinderHalf = 0;
};

struct SlideResult {
  Vector3 pos;
  CollisionFlags flags = CollisionFlags::None;
};

QueryHit Sweep(MoveContext& c, Vector3 from, Vector3 to) {
  // The filter is reused by sweeps that go up, across and down, so its direction has to be
  // refreshed before each cast.
  c.filter.direction = (to - from).Normalized();
  return c.impl.CastShape(c.shape, from, to, c.filter);
}

// Takes out the part of v that runs into the plane and keeps the rest; a v already leaving the
// plane is untouched. n must have unit length. For v (1, -1, 0) and n (0, 1, 0), d is -1 and v
// becomes (1, 0, 0).
void ClipPlane(Vector3& v, Vector3 n) {
  const float d = Vector3::Dot(v, n);
  if (d < 0) v -= n * d;
}

// Standing on walkable ground: no sinking into it and no sliding down it; what is
// left of the move follows the ground's plane.
Vector3 ClipGround(Vector3 v, Vector3 n) {
  // The fall has to go before the plane clip. On a 30 degree slope with n (0.5, 0.87, 0), clipping
  // (0, -1, 0) directly would leave about (0.43, -0.25, 0), a creep downhill; with y zeroed first
  // nothing is left.
  if (v.y < 0) v.y = 0;
  ClipPlane(v, n);
  return v;
}

// A wall or a slope too steep to walk: slide along it sideways but never up it;
// a fall slides down it.
Vector3 ClipWall(Vector3 v, Vector3 n) {
  const Vector3 nh = Vector3(n.x, 0, n.z).Normalized();
  // A normal that points almost straight up or down has no usable sideways direction, so the plain
  // clip takes over. A unit vector has squared length 1 and a zero one 0, which 0.5 tells apart.
  if (nh.SqrMagnitude() < 0.5f) {
    ClipPlane(v, n);
    return v;
  }
  Vector3 h{v.x, 0, v.z};
  Vector3 vert{0, v.y, 0};
  // The flattened normal keeps the sideways part level, so pushing against a steep slope gains no
  // height.
  ClipPlane(h, nh);
  // The real normal turns a fall into a slide: with n (0.8, 0.6, 0), a vert of (0, -1, 0) becomes
  // (0.48, -0.64, 0).
  ClipPlane(vert, n);
  return h + vert;
}

// Sweeps the motion, stops at the first hit, bends what is left along that surface and repeats, at
// most five times. The flags gather every kind of surface met on the way.
SlideResult Slide(MoveContext& c, Vector3 pos, Vector3 motion) {
  SlideResult r{pos};
  Vector3 remaining = motion;
  for (int i = 0; i < 5; ++i) {
    const float len = remaining.Magnitude();
    if (len < 1e-5f) break;
    const Vector3 dir = remaining / len;
    const QueryHit h = Sweep(c, r.pos, r.pos + remaining);
    if (!h.hit) {
      r.pos += remaining;
      break;
    }
    // Stops one skin width short of the hit: a length of 1 hit at fraction 0.5 with skin 0.08
    // travels 0.42. A hit closer than the skin gives 0, not a step backwards.
    const float travel = std::max(0.0f, h.fraction * len - c.skin);
    r.pos += dir * travel;
    Vector3 rest = remaining - dir * travel;
    const Vector3 n = h.normal;
    // The test for n.y > 0 matters when slopeLimit exceeds 90 degrees: cosSlope is negative then,
    // and a ceiling could otherwise pass for ground.
    if (n.y >= c.cosSlope && n.y > 0) {
      r.flags = r.flags | CollisionFlags::Below;
      rest = ClipGround(rest, n);
    } else if (n.y < 0 && h.point.y > r.pos.y + c.cylinderHalf) {
      r.flags = r.flags | CollisionFlags::Above;
      ClipPlane(rest, n);
    } else {
      r.flags = r.flags | CollisionFlags::Sides;
      rest = ClipWall(rest, n);
    }
    // Never turn back against the wanted move (corners would make it shake).
    if (Vector3::Dot(rest, motion) <= 0) break;
    remaining = rest;
  }
  return r;
}

// Contacts of the capsule at `pos` with what it may not overlap.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const WorldImpl& w, const QueryFilter& f, const btCollisionObject& p)
      : impl(w), filter(f), probe(p) {}
  const WorldImpl& impl;
  const QueryFilter& filter;
  const btCollisionObject& probe;
  // The deepest contact with one object. Keeping one for each object stops a flat face that
  // reports four points of depth 0.1 from pushing four times.
  struct Deepest {
    const btCollisionObject* object;
    float depth;
    Vector3 normal;
  };
  Deepest deepest[16];
  int count = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o == filter.ignoreObject) return false;
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    // Bullet pushes simulated bodies out of the capsule itself; only sweeps stop on them.
    return info && !info->trigger && !info->dynamic;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet reports overlap as a negative distance.
    const float depth = -float(cp.getDistance());
    if (depth <= 1e-4f) return 0;
    // The probe may be on either side of the pair, and both the child index and the sign of the
    // normal depend on which.
    const bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = WorldImpl::ColliderOf(other, probeFirst ? i1 : i0);
    auto* info = static_cast<const ObjectInfo*>(other->getUserPointer());
    if (!c || !impl.Accepts(*c, *info, filter)) return 0;
    // The normal on B points from B toward A; we move away from the other.
    const Vector3 n = FromBt(cp.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f);
    for (int k = 0; k < count; ++k)
      if (deepest[k].object == other) {
        if (depth > deepest[k].depth) deepest[k] = {other, depth, n};
        return 0;
      }
    // Contacts with further objects are dropped once sixteen are held; the next pass of
    // Depenetrate starts with an empty list.
    if (count < 16) deepest[count++] = {other, depth, n};
    return 0;
  }
};

// Each pass adds up the pushes of all overlapped objects and tests again from the new place, since
// leaving one object can press into another. It stops at the first pass without contacts, or after
// four.
Vector3 Depenetrate(MoveContext& c, Vector3 pos) {
  // A temporary object that is not added to the world; it merely carries the capsule into the
  // contact test.
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&c.shape));
  for (int iteration = 0; iteration < 4; ++iteration) {
    probe.setWorldTransform(ToBt(pos, Quaternion::Identity()));
    PenetrationCallback cb(c.impl, c.filter, probe);
    const_cast<SteppedWorld&>(c.impl.bt).contactTest(&probe, cb);
    if (cb.count == 0) break;
    Vector3 push;
    for (int k = 0; k < cb.count; ++k) push += cb.deepest[k].normal * cb.deepest[k].depth;
    pos += push;
  }
  return pos;
}

// Progress over the ground in direction dir; height is ignored, so climbing alone does not count
// as getting further.
float Along(Vector3 v, Vector3 dir) { return v.x * dir.x + v.z * dir.z; }

}  // namespace

CollisionFlags WorldImpl::MoveController(CharacterController& cc, Vector3 motion) {
  SyncForQuery();
  ColliderRecord* r = cc.record_;
  if (!r || r->role != Role::Controller || !r->object) return CollisionFlags::None;
  // Crouching and the like change the capsule between steps.
  if (!(KeyOf(*r) == r->key)) {
    // The object leaves the world first because BuildShape frees the old capsule, which the object
    // points to until the new one is set.
    RemoveOwnObject(*r);
    if (!BuildShape(*r)) return CollisionFlags::None;
    r->object->setCollisionShape(r->shape.get());
    SyncOwnPose(*r, true);
    AddOwnObject(*r);
  }
  // Picks up any change of the node since the last sync, so that posCache below is the true start.
  SyncOwnPose(*r, false);

  Node& node = cc.GetNode();
  auto& capsule = static_cast<const btCapsuleShape&>(*r->shape);
  MoveContext c{*this, capsule, {}};
  c.filter.mask = matrix.Row(r->info.layer);
  c.filter.ignoreObject = r->object.get();
  c.filter.ignoreSubtree = &node;
  c.filter.opposeDirection = true;
  c.skin = std::max(0.0f, cc.skinWidth);
  // The small slack lets a slope exactly at the limit still count as walkable despite rounding.
  c.cosSlope = std::cos(Clamp(cc.slopeLimit, 0.0f, 180.0f) * Deg2Rad) - 1e-4f;
  c.cylinderHalf = float(capsule.getHalfHeight());

  const Vector3 start = r->posCache;
  // Runs even when the motion is below minMoveDistance, so a controller standing still is pushed
  // out of overlaps too.
  const Vector3 pos = Depenetrate(c, start);
  SlideResult best{pos};
  if (motion.Magnitude() >= cc.minMoveDistance) {
    best = Slide(c, pos, motion);
    const Vector3 horizontal{motion.x, 0, motion.z};
    const bool blocked = HasFlag(best.flags, CollisionFlags::Sides);
    // Stepping needs ground under the capsule, from the last move or this one; without it a jump
    // against a wall could climb ledges in mid-air.
    const bool footing = cc.grounded_ || HasFlag(best.flags, CollisionFlags::Below);
    if (blocked && footing && cc.stepOffset > 0 && horizontal.SqrMagnitude() > 1e-8f) {
      // Up by the step height, across, and down onto the ledge; kept only when it
      // lands on walkable ground further along than the plain slide got.
      const Vector3 hdir = horizontal.Normalized();
      float up = cc.stepOffset;
      if (QueryHit h = Sweep(c, pos, pos + Vector3::Up() * up); h.hit)
        up = std::max(0.0f, h.fraction * up - c.skin);
      const SlideResult across = Slide(c, pos + Vector3::Up() * up, horizontal);
      // Undoes the rise, adds the wanted fall and reaches two skins further: up 0.3, skin 0.08 and
      // motion.y -0.1 give 0.56.
      const float down = up + 2 * c.skin + std::max(0.0f, -motion.y);
      const QueryHit h = Sweep(c, across.pos, across.pos - Vector3::Up() * down);
      if (h.hit && h.normal.y >= c.cosSlope) {
        const Vector3 landed = across.pos - Vector3::Up() * std::max(0.0f, h.fraction * down - c.skin);
        if (Along(landed - pos, hdir) > Along(best.pos - pos, hdir) + 1e-4f)
          best = {landed, across.flags | CollisionFlags::Below};
      }
    }
  }

  bool grounded = HasFlag(best.flags, CollisionFlags::Below);
  if (!grounded) {
    // Slide stops a skin above the ground and a level move may not touch it at all, so the probe
    // must reach past that gap. Its result goes to grounded_ alone; the returned flags may lack
    // Below while grounded_ is true.
    const float probe = 2 * c.skin + 0.01f;
    const QueryHit h = Sweep(c, best.pos, best.pos - Vector3::Up() * probe);
    grounded = h.hit && h.normal.y >= c.cosSlope;
  }

  const Vector3 delta = best.pos - start;
  if (delta.SqrMagnitude() > 0) {
    // The node moves by the difference, because best.pos is the capsule's centre and not the
    // node's origin.
    node.SetPosition(node.Position() + delta);
    SyncOwnPose(*r, true);
  }
  const float dt = world.Time().gameDelta;
  // The velocity comes from the distance really covered, pushes out of overlaps included; with a
  // zero time step it is zero.
  cc.velocity_ = dt > 0 ? delta / dt : Vector3::Zero();
  cc.flags_ = best.flags;
  cc.grounded_ = grounded;
  return best.flags;
}

}  // namespace PhysicsDetail
}  // namespace Engine
