#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

enum class CameraBackground : uint8_t {
  /// Clears to backgroundColor.
  SolidColor,
  /// A vertical gradient that follows the view: skyGroundColor below the horizon,
  /// skyHorizonColor at it, skyTopColor straight up.
  SkyGradient,
};

/// A perspective view from its node: looking along the node's forward (+Z), with
/// the node's up as screen up. The main camera (Camera::Main) is the one drawn.
///
/// Screen points are pixels from the bottom-left corner of the drawable;
/// viewport points are 0..1 across it. The helpers work headless too: the screen
/// size is then the renderer's headless size (RenderSettings).
class Camera : public Component {
 public:
  /// Vertical field of view in degrees (1..179).
  float fieldOfView = 60.0f;
  /// Nearest and farthest drawn distances along forward, in metres.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraBackground background = CameraBackground::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Color skyTopColor{0.22f, 0.42f, 0.75f, 1.0f};
  Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
  Color skyGroundColor{0.35f, 0.33f, 0.30f, 1.0f};

  Camera() = default;
  Camera(const Camera& o);

  /// The first live camera tagged "MainCamera", else the first live camera, else
  /// nullptr. "First" is the order in which they became live.
  static Camera* Main();

  /// The renderer's screen size in pixels: the window's drawable, or the headless size.
  Vector2 ScreenSize() const;
  /// Width over height of ScreenSize().
  float Aspect() const;

  /// The ray from the near plane through a screen point (pixels, bottom-left origin).
  /// The centre of the screen gives the camera's forward.
  Ray ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(screenPoint, ScreenSize()); }
  Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
  /// The same with 0..1 coordinates ((0.5, 0.5) is the centre).
  Ray ViewportPointToRay(Vector2 viewportPoint) const { return ViewportPointToRay(viewportPoint, Aspect()); }
  Ray ViewportPointToRay(Vector2 viewportPoint, float aspect) const;
  /// Where a world point appears: x, y in screen pixels, z its distance in metres
  /// in front of the camera along forward (negative behind it, where x and y mean
  /// nothing useful).
  Vector3 WorldToScreenPoint(Vector3 world) const { return WorldToScreenPoint(world, ScreenSize()); }
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  /// The same in 0..1 viewport coordinates (z still in metres).
  Vector3 WorldToViewportPoint(Vector3 world) const { return WorldToViewportPoint(world, Aspect()); }
  Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

  /// World to OpenGL eye space (see Matrix4x4::View); the node's scale is ignored.
  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;

  void VisitFields(FieldVisitor& v) override;
  /// fieldOfView to 1..179; nearClipPlane at least 0.01; farClipPlane beyond near.
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int slot_ = -1;
};

}  // namespace Engine
