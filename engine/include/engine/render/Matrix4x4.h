#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

/// A 4x4 transform for drawing, stored column by column as OpenGL reads it:
/// m[column * 4 + row]. Points are columns multiplied on the right (M * p), so
/// A * B applies B first.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  /// Translation, rotation and scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  /// World to eye space for a camera at `position` turned by `rotation`, written
  /// for OpenGL: our left-handed eye space looks along +Z, GL's along -Z, so Z is
  /// flipped here. x stays right and y up, which keeps screen-space winding.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);
  /// OpenGL perspective (eye space looking along -Z to clip space, depth -1..1 from
  /// near to far). fieldOfView is vertical, in degrees.
  static Matrix4x4 Perspective(float fieldOfView, float aspect, float nearClip, float farClip);
  /// OpenGL orthographic projection of the box [left, right] x [bottom, top] x [-near, -far].
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                                float farClip);

  float& At(int row, int column) { return m[column * 4 + row]; }
  float At(int row, int column) const { return m[column * 4 + row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  /// M * (p, 1) with the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  /// M * (p, 1) without the divide, for affine transforms.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  /// The clip-space w of M * (p, 1): the distance in front of a camera for a view-projection.
  float ClipW(Vector3 p) const;
};

}  // namespace Engine
