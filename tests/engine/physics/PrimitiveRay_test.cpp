// The closed-form ray entries against Bullet's own ray test on the same shapes:
// a sure hit lies on the surface, where Bullet finds it too (within the
// centimetre Bullet stops short by), and a sure miss passes clear of the shape.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "physics/PrimitiveRay.h"

using namespace Engine::PhysicsDetail;

namespace {

struct BulletAnswer {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
};

BulletAnswer BulletRay(btCollisionObject& object, const btVector3& from, const btVector3& to) {
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btTransform a, b;
  a.setIdentity();
  a.setOrigin(from);
  b.setIdentity();
  b.setOrigin(to);
  btCollisionWorld::rayTestSingle(a, b, &object, object.getCollisionShape(), object.getWorldTransform(), cb);
  return {cb.hasHit(), cb.m_closestHitFraction, cb.m_hitNormalWorld};
}

struct ShapeCase {
  const char* name;
  std::shared_ptr<btCollisionShape> shape;
  btTransform pose;
  std::function<btScalar(const btVector3&)> distance;  // from a point in the shape's frame; 0 inside
};

btScalar BoxDistance(const btVector3& p, const btVector3& h) {
  const btVector3 out(std::fmax(0, std::fabs(p.x()) - h.x()), std::fmax(0, std::fabs(p.y()) - h.y()),
                      std::fmax(0, std::fabs(p.z()) - h.z()));
  return out.length();
}

btScalar SegmentDistance(const btVector3& p, int axis, btScalar half, btScalar radius) {
  btVector3 core(0, 0, 0);
  core[axis] = std::fmax(-half, std::fmin(half, p[axis]));
  return std::fmax(0, (p - core).length() - radius);
}

std::vector<ShapeCase> Shapes() {
  const btTransform turned(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f), btVector3(1, 2, -1));
  auto wall = std::make_shared<btBoxShape>(btVector3(3, 1.5f, 0.25f));
  wall->setMargin(0.04f);
  return {
      {"box", wall, turned, [](const btVector3& p) { return BoxDistance(p, {3, 1.5f, 0.25f}); }},
      {"thin box", std::make_shared<btBoxShape>(btVector3(0.5f, 0.01f, 0.5f)), turned,
       [](const btVector3& p) { return BoxDistance(p, {0.5f, 0.01f, 0.5f}); }},
      {"sphere", std::make_shared<btSphereShape>(0.15f), turned,
       [](const btVector3& p) { return SegmentDistance(p, 1, 0, 0.15f); }},
      {"capsule", std::make_shared<btCapsuleShape>(0.35f, 1.2f), turned,
       [](const btVector3& p) { return SegmentDistance(p, 1, 0.6f, 0.35f); }},
      {"capsule on x", std::make_shared<btCapsuleShapeX>(0.2f, 0.6f), turned,
       [](const btVector3& p) { return SegmentDistance(p, 0, 0.3f, 0.2f); }},
  };
}

}  // namespace

TEST(PrimitiveRay, SureAnswersAgreeWithBulletsOwnTest) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto around = [&](float r) { return btVector3(unit(rng), unit(rng), unit(rng)) * r; };
  for (const ShapeCase& c : Shapes()) {
    SCOPED_TRACE(c.name);
    btCollisionObject object;
    object.setCollisionShape(c.shape.get());
    object.setWorldTransform(c.pose);
    btVector3 centre;
    btScalar size;
    c.shape->getBoundingSphere(centre, size);
    int hits = 0, misses = 0, unsure = 0, phantoms = 0;
    for (int i = 0; i < 4000; ++i) {
      // From a few metres out toward a point near the shape: most cross it, some
      // graze it, some pass by; a few start inside or end short.
      const btVector3 from = c.pose(around(i % 10 == 0 ? 0.5f * size : size + 3));
      const btVector3 to = c.pose(around(i % 7 == 0 ? size + 3 : 0.8f * size));
      PrimitiveRayHit mine;
      const PrimitiveRayAnswer answer = RayAgainstPrimitive(*c.shape, c.pose, from, to, mine);
      if (answer == PrimitiveRayAnswer::Unsure) {
        ++unsure;
        continue;
      }
      const BulletAnswer theirs = BulletRay(object, from, to);
      SCOPED_TRACE("ray " + std::to_string(i));
      if (answer == PrimitiveRayAnswer::Miss) {
        // No point of a missing ray comes near the shape. Bullet's advancement
        // now and then reports a hit on such a ray all the same.
        for (int k = 0; k <= 100; ++k)
          ASSERT_GT(c.distance(c.pose.invXform(from.lerp(to, btScalar(k) / 100))), kRayPad);
        ++(theirs.hit ? phantoms : misses);
        continue;
      }
      ASSERT_TRUE(theirs.hit);
      ++hits;
      EXPECT_LT(c.distance(c.pose.invXform(from.lerp(to, mine.fraction))), 1e-4f);
      // Bullet stops within a centimetre of the surface, which a slanting ray
      // reaches further along itself: compare across the surface.
      const btVector3 gap = (to - from) * (mine.fraction - theirs.fraction);
      EXPECT_LT(std::fabs(gap.dot(mine.normal)), 0.011f);
      EXPECT_LE(theirs.fraction, mine.fraction + 1e-4f);
      EXPECT_NEAR(mine.normal.length(), 1, 1e-4f);
      // The entry faces the ray.
      EXPECT_LT(mine.normal.dot(to - from), 0);
    }
    // The sweep reaches all three answers, and mostly sure ones.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
    EXPECT_LT(unsure, 800);
    EXPECT_LT(phantoms, 10);
  }
}

TEST(PrimitiveRay, LeavesBulletTheRaysItCouldAnswerDifferently) {
  btBoxShape box(btVector3(1, 1, 1));
  btTransform at;
  at.setIdentity();
  struct Case {
    const char* name;
    btVector3 from, to;
  } cases[] = {
      {"starts inside", {0, 0, 0}, {0, 0, 5}},
      {"starts a centimetre off the face", {0, 0, -1.01f}, {0, 0, -5}},
      {"grazes an edge", {-5, 1.01f, 0}, {5, 1.01f, 0}},
      {"ends a centimetre short", {0, 0, -5}, {0, 0, -1.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrimitiveRayHit hit;
    EXPECT_EQ(RayAgainstPrimitive(box, at, c.from, c.to, hit), PrimitiveRayAnswer::Unsure);
  }
  btBoxShape scaled(btVector3(1, 1, 1));
  scaled.setLocalScaling(btVector3(2, 2, 2));
  PrimitiveRayHit hit;
  EXPECT_EQ(RayAgainstPrimitive(scaled, at, {0, 0, -9}, {0, 0, 9}, hit), PrimitiveRayAnswer::Unsure);
  btCylinderShape cylinder(btVector3(1, 1, 1));
  EXPECT_EQ(RayAgainstPrimitive(cylinder, at, {0, 0, -9}, {0, 0, 9}, hit), PrimitiveRayAnswer::Unsure);
}
