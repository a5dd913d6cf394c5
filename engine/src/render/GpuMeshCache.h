#pragma once
// The GPU copies of meshes built in code, one per mesh: uploaded when the mesh is
// new or has changed (its Version), given back once no one holds the mesh. The
// mesh pass and the skinned-mesh pass each keep one; all calls need the GL context
// current.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {

/// `MeshT` has Version() and Check(why); `GpuT` has a `count` of indices and Release().
template <class MeshT, class GpuT>
class GpuMeshCache {
 public:
  /// The GPU copy of `mesh`, filled by `upload(mesh, gpu)` when new or changed;
  /// nullptr when it has nothing to draw or is broken (logged once per version,
  /// naming `owner` and the mesh's `kind`).
  template <class Upload>
  const GpuT* For(const std::shared_ptr<MeshT>& mesh, const std::string& owner, const char* kind, Upload&& upload) {
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // An expired owner means this address now holds a different mesh.
    if (!added && !e.owner.expired() && e.version == mesh->Version()) return e.gpu.count ? &e.gpu : nullptr;
    e.owner = mesh;
    e.version = mesh->Version();
    std::string why;
    if (!mesh->Check(why)) {
      Log::Error("Renderer: the " + std::string(kind) + " of '" + owner + "' is broken (" + why +
                 "); it is not drawn until fixed.");
      e.gpu.count = 0;
      return nullptr;
    }
    upload(*mesh, e.gpu);
    return e.gpu.count ? &e.gpu : nullptr;
  }

  /// Gives back the copies of meshes no one holds any more.
  void ForgetExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.owner.expired()) {
        it->second.gpu.Release();
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void ReleaseAll() {
    for (auto& [_, e] : entries_) e.gpu.Release();
    entries_.clear();
  }

 private:
  struct Entry {
    std::weak_ptr<MeshT> owner;
    uint64_t version = 0;
    GpuT gpu;
  };
  std::unordered_map<const MeshT*, Entry> entries_;
};

}  // namespace Engine
