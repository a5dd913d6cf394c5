#pragma once
// A mesh bent by a skeleton: each vertex follows up to four bone nodes, mixed by
// its weights, so a body's limbs bend at the joints as the animator turns the
// bones. Skinned on the GPU: the renderer sends each figure's bone matrices as one
// uniform array and draws it in one call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Node;

/// The most bones one skinned mesh may follow (the shader's uniform array).
inline constexpr int kMaxSkinBones = 32;

/// Triangles in the bind pose, with their bone weights. Winding and units as Mesh.
/// Share one between the figures that look alike; the renderer uploads it once and
/// again when Version() changes (call MarkChanged() after editing).
class SkinnedMesh {
 public:
  std::vector<Vector3> vertices;
  /// One per vertex; left empty, they are computed when uploaded.
  std::vector<Vector3> normals;
  /// One per vertex (multiplied with the renderer's colour); may be empty.
  std::vector<Color> colors;
  std::vector<int> indices;
  /// Per vertex: four bone indices (into the renderer's bones) and their weights,
  /// which should sum to 1 (the renderer does not renormalise).
  struct Influence {
    uint8_t bone[4] = {0, 0, 0, 0};
    float weight[4] = {1, 0, 0, 0};
  };
  std::vector<Influence> influences;
  /// Per bone: where the bone stood, in the mesh's space, when the vertices were
  /// placed (the bind pose). Rigid poses only: bones are not scaled.
  struct BindPose {
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<BindPose> bindPoses;

  void MarkChanged() { ++version_; }
  uint64_t Version() const { return version_; }
  /// False, with the reason, when the arrays do not fit together: indices not in
  /// threes or out of range, normals, colours or influences not one per vertex, a
  /// bone index past the bind poses, more than kMaxSkinBones bones.
  bool Check(std::string& why) const;

 private:
  uint64_t version_ = 1;
};

/// Draws a SkinnedMesh following `bones` (bone i of the mesh is bones[i]): a vertex
/// ends at the sum over its influences of weight x (bone's world pose now x the
/// inverse of its bind pose) applied to the vertex. The node's own transform does
/// not enter: the bones carry the figure. Opaque, lit like MeshRenderer. A missing
/// bone node (removed) holds its bind pose relative to nothing: keep the skeleton
/// whole while the renderer is live.
class SkinnedMeshRenderer : public Component {
 public:
  std::shared_ptr<SkinnedMesh> mesh;
  std::vector<Ref<Node>> bones;
  Color color = Color::White();

  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& o) : Component(o), mesh(o.mesh), bones(o.bones), color(o.color) {}

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int slot_ = -1;
};

}  // namespace Engine
