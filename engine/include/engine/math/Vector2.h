/*
 * Small value-type arithmetic for 2-D vectors: operators return new vectors or update in place,
 * and the length-based helpers build on Magnitude and the scalar functions of MathUtil.h.
 */
#pragma once
#include <cmath>

#include "engine/math/MathUtil.h"

namespace Engine {

/// A 2-D vector: screen points in pixels, UI sizes, stick axes.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of both components, with no tolerance, so results that differ only by
  // rounding are unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Lengths up to Epsilon give zero, which avoids dividing by zero; callers cannot assume a unit
    // result.
    return m > Epsilon ? *this / m : Zero();
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping t keeps the result from overshooting: t = 1.5 gives the same as t = 1.
    t = Clamp01(t);
    return a + (b - a) * t;
  }
  static Vector2 ClampMagnitude(Vector2 v, float max) {
    float m = v.Magnitude();
    // Scales both components alike, keeping the direction: {3, 4} with max 2.5 has length 5, so it
    // becomes {1.5, 2}.
    return m > max && m > Epsilon ? v * (max / m) : v;
  }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace Engine
