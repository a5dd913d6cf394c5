#pragma once
// The renderer's drawing of SkinnedMeshRenderers: its own shader (bone matrices as
// a uniform array), the GPU copies of the skinned meshes, and a bone-matrix scratch
// reused every draw, so steady frames allocate nothing.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "render/GpuMeshCache.h"

namespace Engine {

struct RenderStats;

class SkinnedMeshPass {
 public:
  /// Builds the shader; false, with the compiler's message in `error`, when it does not build.
  bool Create(std::string& error);
  ~SkinnedMeshPass();

  /// Draws every renderer with a mesh, depth-tested and back faces culled.
  void Draw(const std::vector<SkinnedMeshRenderer*>& renderers, const float* viewProjection, Vector3 toSun,
            Vector3 sunLight, Color ambient, RenderStats& stats);
  /// Gives back the GPU copies of meshes no renderer holds any more.
  void ForgetExpiredMeshes();

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    void Release();
  };
  static void Upload(const SkinnedMesh& mesh, GpuMesh& gpu);

  unsigned program_ = 0;
  int viewProjection_ = -1, bones_ = -1, color_ = -1, toSun_ = -1, sunColor_ = -1, ambient_ = -1;
  GpuMeshCache<SkinnedMesh, GpuMesh> meshes_;
  float matrices_[kMaxSkinBones * 16] = {};
};

}  // namespace Engine
