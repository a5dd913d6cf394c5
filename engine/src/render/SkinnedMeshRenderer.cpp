/*
 * Checks skinned meshes and ties their renderers to the world's Renderer. Validate logs what Check
 * finds wrong with the mesh and any shortage of bone nodes, while enabling and disabling add the
 * component to the Renderer's list and take it out.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Stops at the first fault and writes `why` only then. A mesh with no vertices and no indices can
// pass.
bool SkinnedMesh::Check(std::string& why) const {
  const size_t n = vertices.size();
  if (indices.size() % 3 != 0) {
    why = std::to_string(indices.size()) + " indices, not a whole number of triangles";
    return false;
  }
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= n) {
      why = "index " + std::to_string(i) + " outside the " + std::to_string(n) + " vertices";
      return false;
    }
  // Normals and colours may be left out, since the skinned pass computes or defaults them;
  // influences have no such fallback.
  if (!normals.empty() && normals.size() != n) {
    why = std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    return false;
  }
  if (!colors.empty() && colors.size() != n) {
    why = std::to_string(colors.size()) + " colours for " + std::to_string(n) + " vertices";
    return false;
  }
  if (influences.size() != n) {
    why = std::to_string(influences.size()) + " bone influences for " + std::to_string(n) + " vertices";
    return false;
  }
  if (bindPoses.size() > static_cast<size_t>(kMaxSkinBones)) {
    why = std::to_string(bindPoses.size()) + " bones, more than the " + std::to_string(kMaxSkinBones) + " allowed";
    return false;
  }
  // Only slots with a non-zero weight are tested: with 3 bind poses, bone 3 at weight 0.5 fails,
  // while at weight 0 it passes.
  for (const Influence& inf : influences)
    for (int k = 0; k < 4; ++k)
      if (inf.weight[k] != 0 && inf.bone[k] >= bindPoses.size()) {
        why = "bone " + std::to_string(inf.bone[k]) + " past the " + std::to_string(bindPoses.size()) + " bind poses";
        return false;
      }
  return true;
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
  v("color", color);
  // Listed so that a spawned copy follows its own skeleton.
  for (Ref<Node>& b : bones) v("bone", static_cast<RefBase&>(b));
}

void SkinnedMeshRenderer::Validate() {
  std::string why;
  if (mesh && !mesh->Check(why))
    Log::Error("SkinnedMeshRenderer: the mesh of '" + GetNode().name + "' is broken (" + why +
               "); it is not drawn until fixed.");
  // Extra nodes are accepted, because drawing looks up one node per bind pose and ignores the
  // rest.
  if (mesh && bones.size() < mesh->bindPoses.size())
    Log::Error("SkinnedMeshRenderer: '" + GetNode().name + "' has " + std::to_string(bones.size()) +
               " bone nodes for a mesh of " + std::to_string(mesh->bindPoses.size()) +
               " bones; give it one node per bind pose.");
}

void SkinnedMeshRenderer::OnEnable() {
  Renderer& r = GetWorld().GetModule<Renderer>();
  r.Join(r.skinned_, *this);
}

void SkinnedMeshRenderer::OnDisable() {
  // Without a Renderer there is no list to leave, so its absence is tolerated here.
  if (Renderer* r = GetWorld().FindModule<Renderer>()) r->Leave(r->skinned_, *this);
}

}  // namespace Engine
