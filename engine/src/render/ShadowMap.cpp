#include "render/ShadowMap.h"

#include <cmath>

#include "render/GlProgram.h"

namespace Engine {

namespace {

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;  // per instance
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// How far above and below the covered square casters may stand, metres: a tall
// building just outside it still throws its shadow in.
constexpr float kDepthReach = 150;

}  // namespace

bool ShadowMap::Ensure(int size, std::string& error) {
  if (size_ == size && depth_ && frameBuffer_ && program_) return true;
  Release();
  if (!program_) {
    program_ = LinkProgram(kDepthVertex, kDepthFragment, error);
    if (!program_) {
      error = "the depth program does not build: " + error;
      return false;
    }
    uLightViewProjection_ = glGetUniformLocation(program_, "uLightViewProjection");
  }
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler, filtered: four comparisons blended soften the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // Outside the map: as far as can be, so nothing there is in shadow.
  const float farthest[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &frameBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow frame buffer is incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::Release() {
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
  if (program_) glDeleteProgram(program_);
  frameBuffer_ = depth_ = program_ = 0;
  size_ = 0;
}

void ShadowMap::Fit(Vector3 eye, Vector3 forward, Quaternion sunRotation, float distance) {
  const float half = distance * 0.5f;
  Vector3 flat{forward.x, 0, forward.z};
  flat = flat.SqrMagnitude() > 1e-6f ? flat.Normalized() : Vector3::Zero();
  // Most of the square lies ahead, where the player looks; a little behind for
  // what the camera sees past the player's shoulders.
  const Vector3 centre = eye + flat * (half * 0.7f);
  const Vector3 right = sunRotation * Vector3::Right(), up = sunRotation * Vector3::Up(),
                along = sunRotation * Vector3::Forward();
  const float texel = distance / float(size_ > 0 ? size_ : 1);
  const float x = std::round(Vector3::Dot(centre, right) / texel) * texel;
  const float y = std::round(Vector3::Dot(centre, up) / texel) * texel;
  const Vector3 snapped = right * x + up * y + along * Vector3::Dot(centre, along);
  const Vector3 from = snapped - along * (half + kDepthReach);
  const Matrix4x4 view = Matrix4x4::View(from, sunRotation);
  lightViewProjection_ =
      Matrix4x4::Orthographic(-half, half, -half, half, 0.0f, 2.0f * (half + kDepthReach)) * view;
}

void ShadowMap::Begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both faces, pushed back a little by their slope: thin boxes and open shapes
  // cast, and lit faces do not shadow themselves in stripes.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(uLightViewProjection_, 1, GL_FALSE, lightViewProjection_.m);
}

void ShadowMap::DrawCasters(GLuint vao, GLsizei indexCount, GLsizei instances) {
  glBindVertexArray(vao);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
}

void ShadowMap::End(int width, int height) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

}  // namespace Engine
