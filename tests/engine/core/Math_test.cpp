/*
 * Pins down the conventions of the vector and quaternion types by example: angles are in degrees,
 * a quarter turn about up takes forward to right, and Euler turns apply z, then x, then y. Results
 * that pass through trigonometry are compared within a tolerance, since rounding leaves them
 * slightly off.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

using namespace Engine;

namespace {
// The tolerance holds for each component by itself, not for the distance between the two points.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, TurningAboutUpMapsForwardOntoRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
}

TEST(Math, PositiveTiltAboutXTurnsForwardDown) {
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
}

TEST(Math, EulerAppliesZThenXThenY) {
  // z 90 turns right to up; x 90 then turns up to forward; y 90 turns forward to right.
  ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Math, EulerReadBackLiesInZeroTo360) {
  struct Case { Vector3 in, out; } cases[] = {
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, 0, -45}, {0, 0, 315}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 1e-2f);
  }
}

TEST(Math, LookRotationFacesTheDirection) {
  Vector3 dir = Vector3(1, -1, 2).Normalized();
  ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
  // Looking along right must leave up pointing up, so the rotation adds no roll.
  EXPECT_NEAR((Quaternion::LookRotation(Vector3::Right()) * Vector3::Up()).y, 1.0f, 1e-5f);
  // A zero vector has no direction to face, and the result is the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Math, InterpolationAndAngles) {
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Zero()), 0.0f, 1e-6f);
  Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.EulerAngles().y, 45.0f, 1e-3f);
  Quaternion nl = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(nl.EulerAngles().y, 45.0f, 1e-3f);
  // Length is blended along with direction: halfway between lengths 1 and 3 is 2, at 45 degrees.
  ExpectNear(Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 3, 0.5f),
             Vector3(1, 0, 1).Normalized() * 2.0f);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The step of 3 is longer than the distance of 1, so the result stops at the target.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
  // The short way from 350 to 10 crosses 360, giving 20 and not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 4), 4);
  EXPECT_FLOAT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1);
}

TEST(Math, SmoothDampApproachesWithoutOvershoot) {
  float x = 0, v = 0;
  float previous = 0;
  // Two seconds of frames; `v` carries the speed from one call to the next.
  for (int i = 0; i < 120; ++i) {
    x = SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, 10, 0.05f);
  // A zero frame changes nothing.
  float v2 = 1;
  EXPECT_EQ(SmoothDamp(3, 10, v2, 0.3f, 0), 3);
}
