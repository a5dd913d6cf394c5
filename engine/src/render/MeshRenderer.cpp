/*
 * Reads and writes a mesh component's settings, corrects the ones that cannot be drawn and keeps
 * the component in the renderer's list while it is enabled. Kinds out of range are clamped in
 * VisitFields, whereas Validate replaces them with a default.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace Engine {

void MeshRenderer::VisitFields(FieldVisitor& v) {
  // The enum travels as an int that the visitor may change, so the value is written back
  // afterwards, clamped: -3 becomes 0.
  int kind = static_cast<int>(primitive);
  v("primitive", kind);
  primitive = static_cast<PrimitiveMesh>(Clamp(kind, 0, kPrimitiveMeshCount - 1));
  v("color", color);
  v("mainTexture", mainTexture);
  int kindOfSurface = static_cast<int>(surface);
  v("surface", kindOfSurface);
  surface = static_cast<SurfaceTexture>(Clamp(kindOfSurface, 0, kSurfaceTextureCount - 1));
  v("textureScale", textureScale);
  v("castShadows", castShadows);
}

void MeshRenderer::Validate() {
  const int kind = static_cast<int>(primitive);
  if (kind < 0 || kind >= kPrimitiveMeshCount) {
    Log::Error("MeshRenderer: '" + GetNode().name + "' has primitive " + std::to_string(kind) +
               ", which is not a PrimitiveMesh; drawing a Box.");
    primitive = PrimitiveMesh::Box;
  }
  if (static_cast<int>(surface) >= kSurfaceTextureCount) {
    Log::Error("MeshRenderer: '" + GetNode().name + "' has surface " + std::to_string(static_cast<int>(surface)) +
               ", which is not a SurfaceTexture; drawing the plain colour.");
    surface = SurfaceTexture::None;
  }
  for (SurfaceTexture& layer : layerSurfaces)
    if (static_cast<int>(layer) >= kSurfaceTextureCount) layer = SurfaceTexture::None;
  // Written as a negation so that NaN, which fails every comparison, is replaced too.
  if (!(textureScale >= 0.01f)) {
    Log::Error("MeshRenderer: '" + GetNode().name + "' has textureScale " + std::to_string(textureScale) +
               "; a texture repeat must cover at least 0.01 m, using 2 m.");
    textureScale = 2.0f;
  }
  std::string why;
  // Reports the problem but keeps the mesh. Having no mesh is no error.
  if (mesh && !mesh->Check(why)) {
    Log::Error("MeshRenderer: the mesh of '" + GetNode().name + "' is broken (" + why +
               "); it is not drawn until fixed.");
  }
}

void MeshRenderer::OnEnable() {
  Renderer& r = GetWorld().GetModule<Renderer>();
  r.Join(r.meshes_, *this);
}

void MeshRenderer::OnDisable() {
  // The renderer may be absent here, and then there is no list to leave.
  if (Renderer* r = GetWorld().FindModule<Renderer>()) r->Leave(r->meshes_, *this);
}

}  // namespace Engine
