#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// Draws a mesh at its node's world transform (position, rotation and scale,
/// parents included) in one colour, lit by the sun (DirectionalLight) and the
/// ambient light. A colour with alpha below 1 draws it see-through: after the
/// opaque meshes, blended, both faces, without hiding what lies behind it.
class MeshRenderer : public Component {
 public:
  PrimitiveMesh primitive = PrimitiveMesh::Box;
  /// A custom mesh (terrain); drawn instead of the primitive when set. Copies of
  /// this component share it.
  std::shared_ptr<Mesh> mesh;
  Color color = Color::White();
  /// The id of its material's main texture, counted like Terrain::layerTextures
  /// (0: none). Meshes are drawn in their plain colour; gameplay reads it to tell
  /// surfaces apart (footsteps).
  int mainTexture = 0;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o)
      : Component(o), primitive(o.primitive), mesh(o.mesh), color(o.color), mainTexture(o.mainTexture) {}

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int slot_ = -1;  // place in the renderer's list while live
};

}  // namespace Engine
