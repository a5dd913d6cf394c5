// Ray, line and sphere casts and sphere overlaps: Bullet's broadphase walk for
// rays (boxes, spheres and capsules tested in closed form, PrimitiveRay.h),
// convexSweepTest and contactTest, with our filter (layers, triggers, what to
// skip) and hits turned back into colliders.
#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/BulletConvert.h"
#include "physics/PrimitiveRay.h"
#include "physics/WorldImpl.h"

namespace Engine::PhysicsDetail {
namespace {

// Follows the same rule as ClampLayer, so that a node with a bad layer is filtered as the layer
// its collision bit stands for.
int LayerOf(const Node& n) { return n.layer >= 0 && n.layer < Layers::Count ? n.layer : 0; }

// The coarse test on a broadphase proxy: layer bits, the object to skip, triggers.
bool ProxyPasses(const btBroadphaseProxy* proxy, const QueryFilter& f) {
  if ((uint32_t(proxy->m_collisionFilterGroup) & f.mask.bits) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!o || o == f.ignoreObject) return false;
  auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  // The ray and sweep callbacks read this pointer without a null check, so objects without it must
  // be stopped here.
  if (!info) return false;
  if (f.ignoreBody && info->body == f.ignoreBody) return false;
  if (info->trigger && !f.hitTriggers) return false;
  return true;
}

// Keeps the closest accepted hit. It leaves hit.point unset, since CastRay works that out from the
// fraction.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const WorldImpl& w, const QueryFilter& f) : impl(w), filter(f) {}
  const WorldImpl& impl;
  const QueryFilter& filter;
  QueryHit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound the index names the child that was hit, and ColliderOf turns it into a
    // collider; -1 means no child is given.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = WorldImpl::ColliderOf(r.m_collisionObject, child);
    auto* info = static_cast<const ObjectInfo*>(r.m_collisionObject->getUserPointer());
    // Handing back the old fraction leaves the search as it was, so a refused collider does not
    // hide one behind it.
    if (!c || !impl.Accepts(*c, *info, filter)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.hit = true;
    hit.fraction = float(r.m_hitFraction);
    hit.normal = FromBt(n).Normalized();
    hit.collider = c;
    hit.object = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

// Bullet's own walk of the broadphase for a ray (btCollisionWorld::rayTest), with
// boxes, spheres and capsules tested in closed form; other shapes, and the cases
// the closed form leaves open, go to Bullet's test as before.
struct RayWalk final : btBroadphaseRayCallback {
  // Fills in what the broadphase needs to test boxes against the ray: inverse direction, signs and
  // length. From the origin to (0, 0, 5) the direction is (0, 0, 1), the last inverse is 1 and
  // m_lambda_max is 5. The ends must differ, or normalize would divide by zero; CastRay sees to
  // that.
  RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : from(f), to(t), result(r) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      // A large finite number stands in for 1/0, which would bring infinities and NaNs into the
      // box tests.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  const btVector3 from, to;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& result;

  bool process(const btBroadphaseProxy* proxy) override {
    // A hit at the very start cannot be beaten, so the walk need not test further objects.
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
      PrimitiveRayHit h;
      switch (RayAgainstPrimitive(*shape, object->getWorldTransform(), from, to, h)) {
        case PrimitiveRayAnswer::Miss:
          return true;
        case PrimitiveRayAnswer::Hit:
          Report(object, nullptr, h);
          return true;
        // Leaves the switch, not the function, and so goes on to Bullet's own test below.
        case PrimitiveRayAnswer::Unsure:
          break;
      }
    } else if (CompoundInClosedForm(*object, static_cast<const btCompoundShape&>(*shape))) {
      return true;
    }
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
    return true;
  }

  // Every child a sure answer: reported, true. Otherwise nothing reported, and
  // Bullet tests the whole compound.
  bool CompoundInClosedForm(const btCollisionObject& object, const btCompoundShape& compound) {
    const int n = compound.getNumChildShapes();
    const btVector3& scale = compound.getLocalScaling();
    // The closed form takes no scale, and the arrays below have a fixed size, so larger or scaled
    // compounds go to Bullet whole.
    if (n > kClosedFormChildren || scale.x() != 1 || scale.y() != 1 || scale.z() != 1) return false;
    PrimitiveRayHit hits[kClosedFormChildren];
    PrimitiveRayAnswer answers[kClosedFormChildren];
    const btTransform& pose = object.getWorldTransform();
    // The first pass only collects answers. If child 0 is a sure hit and child 1 is Unsure,
    // nothing has been reported yet, and Bullet can test the whole compound without child 0 being
    // counted twice.
    for (int i = 0; i < n; ++i) {
      answers[i] = RayAgainstPrimitive(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, to,
                                       hits[i]);
      if (answers[i] == PrimitiveRayAnswer::Unsure) return false;
    }
    for (int i = 0; i < n; ++i) {
      if (answers[i] != PrimitiveRayAnswer::Hit) continue;
      btCollisionWorld::LocalShapeInfo child;
      // Same layout as Bullet's own compound ray test, with the child index in m_triangleIndex, so
      // addSingleResult finds the collider in the same way whichever test ran.
      child.m_shapePart = -1;
      child.m_triangleIndex = i;
      Report(&object, &child, hits[i]);
    }
    return true;
  }

  void Report(const btCollisionObject* object, btCollisionWorld::LocalShapeInfo* child, const PrimitiveRayHit& h) {
    // The callback takes any fraction it is given, so the comparison has to be here. After a hit
    // at 0.3, one at 0.5 is dropped; on a tie the first one reported stays.
    if (!(h.fraction < result.m_closestHitFraction)) return;
    btCollisionWorld::LocalRayResult r(object, child, h.normal, h.fraction);
    result.addSingleResult(r, true);
  }

  static constexpr int kClosedFormChildren = 16;
};

// Counterpart of RayCallback for a moving convex shape. Here the contact point comes from Bullet,
// since the point touched is not on the path of the shape's centre.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const WorldImpl& w, const QueryFilter& f) : impl(w), filter(f) {}
  const WorldImpl& impl;
  const QueryFilter& filter;
  QueryHit hit;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 nb = normalInWorldSpace
                             ? r.m_hitNormalLocal
                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Worked out before the collider is looked up, because the direction test below needs it in
    // world space. For a sweep along +x, a floor with normal (0, 1, 0) gives a dot product of 0
    // and is passed over, while a wall with normal (-1, 0, 0) gives -1 and counts.
    const Vector3 n = FromBt(nb).Normalized();
    // A surface the sweep leaves or grazes does not stop it.
    if (filter.opposeDirection && Vector3::Dot(n, filter.direction) > -1e-4f) return m_closestHitFraction;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = WorldImpl::ColliderOf(r.m_hitCollisionObject, child);
    auto* info = static_cast<const ObjectInfo*>(r.m_hitCollisionObject->getUserPointer());
    if (!c || !impl.Accepts(*c, *info, filter)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit.hit = true;
    hit.fraction = float(r.m_hitFraction);
    hit.normal = n;
    hit.point = FromBt(r.m_hitPointLocal);  // Bullet hands the world point here
    hit.collider = c;
    hit.object = r.m_hitCollisionObject;
    return r.m_hitFraction;
  }
};

// Collects the colliders that touch the probe, not the contact points. It appends to out and does
// not clear it first.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const WorldImpl& w, const QueryFilter& f, const btCollisionObject& p, std::vector<Collider*>& o)
      : impl(w), filter(f), probe(p), out(o) {}
  const WorldImpl& impl;
  const QueryFilter& filter;
  const btCollisionObject& probe;
  std::vector<Collider*>& out;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, filter); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance means a gap between the shapes; exact touching, at 0, still counts as an
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the other object and its child index must be
    // picked from the same side.
    const bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = WorldImpl::ColliderOf(other, probeFirst ? index1 : index0);
    auto* info = static_cast<const ObjectInfo*>(other->getUserPointer());
    if (!c || !info || !impl.Accepts(*c, *info, filter)) return 0;
    // One collider can give several contact points, but it is listed once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

}  // namespace

// The fine test, made on the collider that was hit. ProxyPasses sees a whole object, while a
// compound can hold colliders on nodes with other layers or trigger settings, so mask and triggers
// are checked again here.
bool WorldImpl::Accepts(const Collider& c, const ObjectInfo& info, const QueryFilter& f) const {
  const Node& n = c.GetNode();
  const int layer = LayerOf(n);
  if (!f.mask.Contains(layer)) return false;
  // A character controller counts as solid here, even with isTrigger set.
  if (!info.controller && c.isTrigger && !f.hitTriggers) return false;
  if (f.ignoreSubtree && (&n == f.ignoreSubtree || n.IsChildOf(*f.ignoreSubtree))) return false;
  // Layer pairs matter only when the filter carries a matrix; without one, the mask alone decides.
  if (f.matrix && !f.matrix->Collides(f.matrixLayer, layer)) return false;
  if (f.ignoreColliders &&
      std::find(f.ignoreColliders->begin(), f.ignoreColliders->end(), &c) != f.ignoreColliders->end())
    return false;
  return true;
}

QueryHit WorldImpl::CastRay(Vector3 from, Vector3 to, const QueryFilter& f) const {
  RayCallback cb(*this, f);
  // Squared length, so rays shorter than about 1e-6 give no hit, and RayWalk never has to
  // normalise a zero vector.
  if ((to - from).SqrMagnitude() < 1e-12f) return cb.hit;
  RayWalk walk(ToBt(from), ToBt(to), cb);
  // Bullet's rayTest is not a const method, hence the cast.
  const_cast<btDbvtBroadphase&>(broadphase).rayTest(walk.from, walk.to, walk);
  // The fraction runs along the whole ray: 0.25 between x = 0 and x = 8 puts the point at x = 2.
  if (cb.hit.hit) cb.hit.point = Vector3::LerpUnclamped(from, to, cb.hit.fraction);
  return cb.hit;
}

// Sweeps the shape without turning it; the fraction in the answer is how far its origin gets
// between from and to.
QueryHit WorldImpl::CastShape(const btConvexShape& shape, Vector3 from, Vector3 to, const QueryFilter& f) const {
  SweepCallback cb(*this, f);
  if ((to - from).SqrMagnitude() < 1e-12f) return cb.hit;
  bt.convexSweepTest(&shape, ToBt(from, Quaternion::Identity()), ToBt(to, Quaternion::Identity()), cb, 0);
  return cb.hit;
}

void WorldImpl::OverlapShape(btCollisionObject& probe, const QueryFilter& f, std::vector<Collider*>& out) const {
  OverlapCallback cb(*this, f, probe, out);
  const_cast<SteppedWorld&>(bt).contactTest(&probe, cb);
}

// Two steps: find what the sphere already overlaps at the start, then sweep while ignoring those
// colliders, so the cast reports what it runs into and not what it starts in. The list is a member
// reused from call to call, so two casts on one world must not run at the same time.
QueryHit WorldImpl::CastSphere(float radius, Vector3 from, Vector3 to, const QueryFilter& f) {
  // Keeps the radius above zero for zero or negative input.
  btSphereShape sphere(std::max(1e-4f, radius));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(from, Quaternion::Identity()));
  startOverlaps_.clear();
  OverlapShape(probe, f, startOverlaps_);
  QueryFilter skipStart = f;
  skipStart.ignoreColliders = &startOverlaps_;
  return CastShape(sphere, from, to, skipStart);
}

// A finite length that stands in for an endless ray. Distance to the centre of the bounds plus
// half their diagonal reaches past the far side in any direction: 10 from the centre with half
// size (3, 4, 0) gives 10 + 5 + 1 = 16.
float WorldImpl::FarDistance(Vector3 origin) const {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const Vector3 centre = FromBt((lo + hi) * 0.5f), half = FromBt((hi - lo) * 0.5f);
  return (origin - centre).Magnitude() + half.Magnitude() + 1.0f;
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

using PhysicsDetail::QueryFilter;
using PhysicsDetail::QueryHit;

namespace {
// Needs a real hit, as it dereferences the collider. With length 20, a fraction of 0.25 becomes a
// distance of 5.
void Fill(RayHit& out, const QueryHit& h, float length) {
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.fraction * length;
  out.collider = h.collider;
  out.node = &h.collider->GetNode();
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RayHit& hit, float maxDistance, LayerMask mask) {
  const Vector3 dir = ray.direction.Normalized();
  // A unit vector has squared length 1, so 0.5 tells it clearly from a direction that could not be
  // normalised. The negated comparison also turns away a NaN distance.
  if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
  impl_->SyncForQuery();
  // Comes before FarDistance as well as the cast, because both read the broadphase. On a miss the
  // caller's hit is left untouched.
  const float length = std::isfinite(maxDistance) ? maxDistance : impl_->FarDistance(ray.origin);
  QueryFilter f;
  f.mask = mask;
  f.hitTriggers = queriesHitTriggers;
  const QueryHit h = impl_->CastRay(ray.origin, ray.origin + dir * length, f);
  if (!h.hit) return false;
  Fill(hit, h, length);
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
  RayHit ignored;
  return Raycast(ray, ignored, maxDistance, mask);
}

bool PhysicsWorld::Linecast(Vector3 start, Vector3 end, RayHit& hit, LayerMask mask) {
  const float length = Vector3::Distance(start, end);
  if (length < 1e-6f) return false;
  // The direction need not be unit length: Raycast normalises it, and length limits the ray to the
  // segment.
  return Raycast(Ray(start, end - start), hit, length, mask);
}

bool PhysicsWorld::Linecast(Vector3 start, Vector3 end, LayerMask mask) {
  RayHit ignored;
  return Linecast(start, end, ignored, mask);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance,
                              LayerMask mask) {
  const Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
  impl_->SyncForQuery();
  const float length = std::isfinite(maxDistance) ? maxDistance : impl_->FarDistance(origin);
  QueryFilter f;
  f.mask = mask;
  f.hitTriggers = queriesHitTriggers;
  const QueryHit h = impl_->CastSphere(radius, origin, origin + dir * length, f);
  if (!h.hit) return false;
  // For a sphere, distance is how far its centre travelled, while point is where its surface
  // touched.
  Fill(hit, h, length);
  return true;
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out, LayerMask mask) {
  // Cleared, not replaced, so a caller can reuse one vector and its memory for many queries.
  out.clear();
  impl_->SyncForQuery();
  btSphereShape sphere(std::max(1e-4f, radius));
  // The probe is never added to the world and only points at the sphere, so both must live until
  // OverlapShape returns.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(PhysicsDetail::ToBt(centre, Quaternion::Identity()));
  QueryFilter f;
  f.mask = mask;
  f.hitTriggers = queriesHitTriggers;
  impl_->OverlapShape(probe, f, out);
  return static_cast<int>(out.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask) {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, out, mask);
  return out;
}

}  // namespace Engine
