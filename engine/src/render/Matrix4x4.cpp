/*
 * Builds model, view and projection matrices and applies them to points and directions. TRS writes
 * the array directly, column after column, with the translation in m[12] to m[14]; the other code
 * addresses elements as At(row, column). Vectors are columns, so in a * b the right-hand matrix
 * acts first.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  // The columns are the rotated, scaled basis vectors.
  const Vector3 x = q * Vector3::Right() * s.x;
  const Vector3 y = q * Vector3::Up() * s.y;
  const Vector3 z = q * Vector3::Forward() * s.z;
  Matrix4x4 r;
  r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
  r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
  r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
  r.m[12] = p.x, r.m[13] = p.y, r.m[14] = p.z, r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::View(Vector3 p, Quaternion q) {
  // Inverse of a rigid transform: the rows are the camera's axes, with forward negated.
  const Vector3 right = q * Vector3::Right();
  const Vector3 up = q * Vector3::Up();
  const Vector3 back = -(q * Vector3::Forward());
  Matrix4x4 r;
  const Vector3 rows[3] = {right, up, back};
  for (int i = 0; i < 3; ++i) {
    r.At(i, 0) = rows[i].x;
    r.At(i, 1) = rows[i].y;
    r.At(i, 2) = rows[i].z;
    // For a point equal to p this term cancels the dot product, so the camera lands on the origin.
    r.At(i, 3) = -Vector3::Dot(rows[i], p);
  }
  // The bottom row was not written: View and Orthographic rely on a default Matrix4x4 being the
  // identity.
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
  // `fov` is the full vertical angle in degrees: 90 gives t = 1 / tan(45°) = 1.
  const float t = 1.0f / std::tan(fov * Deg2Rad * 0.5f);
  Matrix4x4 r;
  for (float& v : r.m) v = 0;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // Maps depth to -1..1 after the division by w: z = -n gives -n / n = -1, and z = -f gives f / f
  // = 1.
  r.At(2, 2) = -(f + n) / (f - n);
  r.At(2, 3) = -2.0f * f * n / (f - n);
  r.At(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.At(0, 0) = 2.0f / (rt - l);
  r.At(1, 1) = 2.0f / (t - b);
  r.At(2, 2) = -2.0f / (f - n);
  r.At(0, 3) = -(rt + l) / (rt - l);
  r.At(1, 3) = -(t + b) / (t - b);
  r.At(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

float Matrix4x4::ClipW(Vector3 p) const { return At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector3 v = MultiplyPoint3x4(p);
  const float w = ClipW(p);
  // With w near zero the point has no finite image, so the undivided value is returned.
  return std::fabs(w) > 1e-12f ? v / w : v;
}

// Leaves out the translation column, because a direction has no position to move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

}  // namespace Engine
