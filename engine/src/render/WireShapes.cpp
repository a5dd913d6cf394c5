/*
 * Draws wire outlines of simple shapes by breaking them into lines and polylines on a
 * WorldDrawList. Circle and Arc supply the curved parts, with Basis finding the plane they lie in;
 * the other shapes combine these with straight edges. Nothing is kept between calls.
 */
#include "engine/render/WireShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/WorldDrawList.h"

namespace Engine::Wire {

namespace {

// A full circle steps by 360 / 24 = 15 degrees; the capsule's half circles use 13 points, so they
// step by 15 as well.
constexpr int kSegments = 24;

// Two unit vectors perpendicular to `n` and to each other.
void Basis(Vector3 n, Vector3& a, Vector3& b) {
  // `n` must be a unit vector. Near the vertical, a cross product with Up would shrink towards
  // zero, so Right takes over.
  const Vector3 helper = std::fabs(n.y) < 0.9f ? Vector3::Up() : Vector3::Right();
  a = Vector3::Cross(n, helper).Normalized();
  b = Vector3::Cross(n, a).Normalized();
}

// Points from `from` to `to` radians of the circle spanned by a and b.
template <size_t N>
void Arc(std::array<Vector3, N>& out, Vector3 center, Vector3 a, Vector3 b, float radius, float from, float to) {
  // Both ends are included, hence N - 1 steps; N has to be at least 2.
  for (size_t i = 0; i < N; ++i) {
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(N - 1);
    out[i] = center + a * (std::cos(t) * radius) + b * (std::sin(t) * radius);
  }
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

void Circle(WorldDrawList& list, Vector3 center, Vector3 normal, float radius, float width, Color color) {
  if (normal.SqrMagnitude() < 1e-12f) normal = Vector3::Up();
  Vector3 a, b;
  Basis(normal.Normalized(), a, b);
  std::array<Vector3, kSegments> points;
  // Stops one step short, at 345 degrees, because the closed polyline adds the last segment
  // itself.
  Arc(points, center, a, b, radius, 0, 2 * kPi * (kSegments - 1) / kSegments);
  list.Polyline(points, width, color, true);
}

void Box(WorldDrawList& list, Vector3 center, Quaternion rotation, Vector3 h, float width, Color color) {
  std::array<Vector3, 8> c;
  // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 is (+x, -y, +z). `h`
  // holds half sizes.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    c[static_cast<size_t>(i)] = center + rotation * local;
  }
  // Bottom and top rings, then the four uprights.
  const std::array<Vector3, 4> bottom{c[0], c[1], c[5], c[4]};
  const std::array<Vector3, 4> top{c[2], c[3], c[7], c[6]};
  list.Polyline(bottom, width, color, true);
  list.Polyline(top, width, color, true);
  // Adding 2 sets the y bit, which pairs each bottom corner with the one above it.
  for (int i : {0, 1, 4, 5}) list.Line(c[static_cast<size_t>(i)], c[static_cast<size_t>(i + 2)], width, color);
}

void Sphere(WorldDrawList& list, Vector3 center, float radius, float width, Color color) {
  Circle(list, center, Vector3::Up(), radius, width, color);
  Circle(list, center, Vector3::Right(), radius, width, color);
  Circle(list, center, Vector3::Forward(), radius, width, color);
}

void Capsule(WorldDrawList& list, Vector3 center, Quaternion rotation, float radius, float height, float width,
             Color color) {
  // `height` includes the round ends: height 2 with radius 0.5 leaves 0.5 each way. A height below
  // twice the radius gives a sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 right = rotation * Vector3::Right();
  const Vector3 forward = rotation * Vector3::Forward();
  const Vector3 top = center + up * half, bottom = center - up * half;
  Circle(list, top, up, radius, width, color);
  Circle(list, bottom, up, radius, width, color);
  // Two outlines through the axis: a half circle over each end and the sides.
  for (Vector3 side : {right, forward}) {
    std::array<Vector3, kSegments / 2 + 1> cap;
    // With `up` as the second axis, 0 to pi passes over the top; pi to 2 pi, used below, passes
    // under the bottom.
    Arc(cap, top, side, up, radius, 0, kPi);
    list.Polyline(cap, width, color);
    Arc(cap, bottom, side, up, radius, kPi, 2 * kPi);
    list.Polyline(cap, width, color);
    list.Line(top + side * radius, bottom + side * radius, width, color);
    list.Line(top - side * radius, bottom - side * radius, width, color);
  }
}

void Cone(WorldDrawList& list, Vector3 apex, Vector3 direction, float halfAngle, float length, float width,
          Color color) {
  if (direction.SqrMagnitude() < 1e-12f) return;
  const Vector3 d = direction.Normalized();
  const float angle = Clamp(halfAngle, 0.0f, 89.0f) * kPi / 180.0f;
  // `length` is measured along the slanted edge, not the axis: length 10 at a half angle of 30
  // degrees puts the rim 8.66 ahead with radius 5.
  const Vector3 end = apex + d * (length * std::cos(angle));
  const float rim = length * std::sin(angle);
  Circle(list, end, d, rim, width, color);
  Vector3 a, b;
  Basis(d, a, b);
  for (Vector3 edge : {a, b, -a, -b}) list.Line(apex, end + edge * rim, width, color);
}

}  // namespace Engine::Wire
