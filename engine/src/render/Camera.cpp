/*
 * Maps points between world, viewport and screen space and builds the matrices for a view from the
 * camera's node. Viewport coordinates run 0..1 across the image with y up, and the screen versions
 * only scale them by a size in pixels. The camera looks along its node's local +z. While enabled
 * it is listed with the world's Renderer, which is also where the main camera and screen size come
 * from.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A member added to the class must be listed here too, or copies silently get its default instead
// of the source's value.
Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      background(o.background),
      backgroundColor(o.backgroundColor),
      skyTopColor(o.skyTopColor),
      skyHorizonColor(o.skyHorizonColor),
      skyGroundColor(o.skyGroundColor) {}

// Null when there is no current world, when that world has no Renderer, or when the Renderer
// reports no main camera.
Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  Renderer* renderer = world ? world->FindModule<Renderer>() : nullptr;
  return renderer ? renderer->MainCamera() : nullptr;
}

Vector2 Camera::ScreenSize() const { return GetWorld().GetModule<Renderer>().ScreenSize(); }

float Camera::Aspect() const {
  const Vector2 s = ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

// With a 90 degree fieldOfView tanY is 1, so at aspect 2 the point (1, 0.5) gives the local
// direction (2, 0, 1).
Ray Camera::ViewportPointToRay(Vector2 p, float aspect) const {
  const Node& n = GetNode();
  const Quaternion q = n.Rotation();
  const float tanY = std::tan(fieldOfView * Deg2Rad * 0.5f);
  // A direction whose forward part is 1, so that scaling by near lands on the near plane.
  const Vector3 d = q * Vector3{(p.x * 2 - 1) * tanY * aspect, (p.y * 2 - 1) * tanY, 1.0f};
  return Ray(n.Position() + d * nearClipPlane, d);
}

Ray Camera::ScreenPointToRay(Vector2 p, Vector2 size) const {
  // A zero or negative size counts as 1, which keeps the divisions below defined.
  const float w = size.x > 0 ? size.x : 1.0f, h = size.y > 0 ? size.y : 1.0f;
  return ViewportPointToRay({p.x / w, p.y / h}, w / h);
}

// The inverse of ViewportPointToRay: at 90 degrees and aspect 2, local (2, 0, 1) comes back as x
// 1, y 0.5. The returned z is the unclamped distance along the view axis; when it is negative the
// point lies behind the camera and x and y are mirrored, so check z before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
  const Node& n = GetNode();
  const Vector3 local = n.Rotation().Inverse() * (world - n.Position());
  const float tanY = std::tan(fieldOfView * Deg2Rad * 0.5f);
  // On the camera's plane the point has no screen position; keep the numbers finite.
  const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
  return {(local.x / (z * tanY * aspect) + 1) * 0.5f, (local.y / (z * tanY) + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 size) const {
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const Vector3 v = WorldToViewportPoint(world, aspect);
  return {v.x * size.x, v.y * size.y, v.z};
}

Matrix4x4 Camera::ViewMatrix() const { return Matrix4x4::View(GetNode().Position(), GetNode().Rotation()); }

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::VisitFields(FieldVisitor& v) {
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  // The enum travels as an int and is read back after the visit, because the visitor may have
  // changed it. Any number but 1 becomes SolidColor.
  int bg = static_cast<int>(background);
  v("background", bg);
  background = bg == 1 ? CameraBackground::SkyGradient : CameraBackground::SolidColor;
  v("backgroundColor", backgroundColor);
  v("skyTopColor", skyTopColor);
  v("skyHorizonColor", skyHorizonColor);
  v("skyGroundColor", skyGroundColor);
}

void Camera::Validate() {
  const std::string who = "Camera: '" + GetNode().name + "' ";
  // The negated test also catches NaN, which fails both comparisons on the next line and so
  // becomes 60; 200 becomes 179 and 0 becomes 1.
  if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) {
    const float fixed = fieldOfView > 179.0f ? 179.0f : (fieldOfView < 1.0f ? 1.0f : 60.0f);
    Log::Warning(who + "has fieldOfView " + std::to_string(fieldOfView) + "; it must be 1..179 degrees, using " +
                 std::to_string(fixed) + ".");
    fieldOfView = fixed;
  }
  if (!(nearClipPlane >= 0.01f)) {
    Log::Warning(who + "has nearClipPlane " + std::to_string(nearClipPlane) + "; it must be at least 0.01 m, using 0.01.");
    nearClipPlane = 0.01f;
  }
  // Must follow the near plane's repair, since both the test and the fallback use it: a near plane
  // of 0.01 gives a far plane of 10.
  if (!(farClipPlane > nearClipPlane)) {
    const float fixed = nearClipPlane * 1000.0f;
    Log::Warning(who + "has farClipPlane " + std::to_string(farClipPlane) + " not beyond nearClipPlane; using " +
                 std::to_string(fixed) + ".");
    farClipPlane = fixed;
  }
}

void Camera::OnEnable() {
  Renderer& r = GetWorld().GetModule<Renderer>();
  r.Join(r.cameras_, *this);
}

void Camera::OnDisable() {
  if (Renderer* r = GetWorld().FindModule<Renderer>()) r->Leave(r->cameras_, *this);
}

}  // namespace Engine
