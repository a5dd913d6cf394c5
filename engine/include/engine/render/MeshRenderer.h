#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/SurfaceTexture.h"

namespace Engine {

/// Draws a mesh at its node's world transform (position, rotation and scale,
/// parents included) in one colour, lit by the sun (DirectionalLight) and the
/// ambient light, in the sun's shadow and the distance fog (RenderSettings). A
/// colour with alpha below 1 draws it see-through: after the opaque meshes,
/// blended, both faces, without hiding what lies behind it, casting no shadow.
///
/// A surface texture paints the mesh: it is laid on each face from the side it
/// mostly faces, in the mesh's own space times the node's scale, so it keeps its
/// size in metres on a stretched box and moves with the node. A mesh with layer
/// weights (terrain) blends the four layerSurfaces by them instead.
class MeshRenderer : public Component {
 public:
  PrimitiveMesh primitive = PrimitiveMesh::Box;
  /// A custom mesh (terrain); drawn instead of the primitive when set. Copies of
  /// this component share it.
  std::shared_ptr<Mesh> mesh;
  /// Multiplies the texture, when there is one.
  Color color = Color::White();
  /// The id of its material's main texture, counted like Terrain::layerTextures
  /// (0: none). Not what is drawn (that is `surface`): gameplay reads it to tell
  /// surfaces apart (footsteps).
  int mainTexture = 0;
  /// None draws the plain colour.
  SurfaceTexture surface = SurfaceTexture::None;
  /// Metres one repeat of the texture covers (at least 0.01).
  float textureScale = 2.0f;
  /// What painted layers 0..3 of a mesh with layer weights are (None: that layer
  /// shows the plain colour).
  std::array<SurfaceTexture, 4> layerSurfaces{};
  /// Off for what is never between the sun and anything else (the ground): saves
  /// drawing it into the shadow map.
  bool castShadows = true;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o)
      : Component(o),
        primitive(o.primitive),
        mesh(o.mesh),
        color(o.color),
        mainTexture(o.mainTexture),
        surface(o.surface),
        textureScale(o.textureScale),
        layerSurfaces(o.layerSurfaces),
        castShadows(o.castShadows) {}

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
