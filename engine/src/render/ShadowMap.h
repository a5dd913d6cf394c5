#pragma once
// The sun's shadow map: one depth texture drawn from the sun each frame over a
// square in front of the camera, and the depth-only program that fills it. The
// renderer owns one while it has a window; all calls need its GL context current.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <epoxy/gl.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap() { Release(); }
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes (or remakes at a new size) the texture, the frame buffer and the
  /// program. False with the reason when this GL cannot.
  bool Ensure(int size, std::string& error);
  void Release();

  /// Aims the map: a square `distance` metres across, centred ahead of the camera
  /// at `eye` looking along `forward`, seen from a sun turned by `sunRotation`.
  /// The centre moves in whole texels, so standing still or turning does not make
  /// shadow edges crawl.
  void Fit(Vector3 eye, Vector3 forward, Quaternion sunRotation, float distance);
  /// World to the map's clip space (x, y, depth in −1..1).
  const Matrix4x4& LightViewProjection() const { return lightViewProjection_; }

  /// Binds the frame buffer and program and clears the depth; then DrawCasters
  /// per mesh, then End, which gives back the default frame buffer at `width` x `height`.
  void Begin();
  /// `instances` copies of the mesh bound in `vao`, each placed by the model
  /// matrix its per-instance attributes 4..7 read (the caller points them).
  void DrawCasters(GLuint vao, GLsizei indexCount, GLsizei instances);
  void End(int width, int height);

  GLuint DepthTexture() const { return depth_; }
  int Size() const { return size_; }

 private:
  int size_ = 0;
  GLuint depth_ = 0, frameBuffer_ = 0, program_ = 0;
  GLint uLightViewProjection_ = -1;
  Matrix4x4 lightViewProjection_;
};

}  // namespace Engine
