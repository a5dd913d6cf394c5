#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

class Camera;
class DirectionalLight;
class FontAtlas;
class MeshRenderer;
class SkinnedMeshPass;
class SkinnedMeshRenderer;
class Window;
class World;

struct RenderSettings {
  /// Light that reaches every surface, whatever faces the sun.
  Color ambientColor{0.36f, 0.38f, 0.44f, 1.0f};
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// The screen size camera maths use when there is no window.
  int headlessWidth = 1280;
  int headlessHeight = 720;

  /// The sun's shadows: opaque meshes that cast them are drawn once more each
  /// frame, from the sun, into a depth map of shadowMapSize² texels covering a
  /// square shadowDistance metres across in front of the camera. Beyond it nothing
  /// is shadowed. Off saves that pass (the costliest part of lighting on a slow GPU).
  bool shadows = true;
  int shadowMapSize = 1024;  // texels per side, 256..4096, a power of two
  float shadowDistance = 70;  // metres, at least 5
  /// Distance fog: past fogStart metres from the camera, surfaces fade toward the
  /// sky's horizon colour (or the solid background colour), by
  /// 1 − exp(−fogDensity × (distance − fogStart)).
  bool fog = true;
  float fogStart = 15;        // metres, at least 0
  float fogDensity = 0.012f;  // per metre, 0..1

  /// Corrects values out of range to the nearest sound one (the renderer calls it
  /// before each frame; a caller that edits the settings need not).
  void Validate();
};

/// What the last drawn frame cost, for benchmarks and the debug overlay.
struct RenderStats {
  int meshes = 0;     // MeshRenderers drawn
  int skinnedMeshes = 0;  // SkinnedMeshRenderers drawn
  int culled = 0;     // MeshRenderers left out: wholly outside the camera's view
  int drawCalls = 0;  // GL draw calls in all
  int instancedGroups = 0;  // of those, the ones that drew several MeshRenderers at once (shadows included)
  int overlayVertices = 0;
  int worldVertices = 0;
  int shadowCasters = 0;  // meshes drawn into the shadow map (those that reach it)
};

/// The rendering module. In the Render stage it draws, seen by Camera::Main():
/// the background, the sun's shadow map (when settings.shadows), every live
/// MeshRenderer with its surface texture, lit by the first live DirectionalLight,
/// the ambient light and this frame's point lights, shadowed and fogged, every
/// live SkinnedMeshRenderer (its own pass, one draw call each), then the 3-D list
/// (WorldLines()), then the 2-D overlay (Overlay()) on top, and shows the frame.
/// The generated surface textures are made when it gets its window.
///
/// Opaque MeshRenderers that share their geometry (a primitive, or one Mesh
/// through the shared_ptr), their surface texture and its scale, and whether
/// their scale mirrors, go out as one instanced draw, each with its own
/// placement and colour; the shadow map takes casters of one geometry together.
/// So a scene's many walls and crates cost a few draws, while every
/// see-through mesh still gets a draw of its own, in the renderers' order. Each
/// renderer is still left out on its own when outside the view.
///
/// It draws only once it is given a window (DrawInto). Until then, and whenever
/// there is no display, it is headless: Render does nothing, the draw lists
/// record nothing, camera maths use the headless screen size and text can still
/// be measured. Keeps GPU copies of the primitives (uploaded once) and of custom
/// meshes (uploaded when first drawn or changed); reuses its vertex buffers, so
/// steady frames allocate nothing.
class Renderer final : public Module {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Last of all modules: others queue 2-D and 3-D items in their own Render.
  int Order() const override { return 1000; }

  RenderSettings settings;

  /// Draws into `window` from now on (its GL context must be current). The window
  /// stays its opener's: the renderer only keeps a pointer, frees its GL objects
  /// and goes headless when the window closes, and lets go of it when the
  /// renderer goes first. Returns false, logged, when the GL objects cannot be
  /// made; the renderer then stays headless and keeps no window. DrawInto(nullptr)
  /// frees the GL objects and goes headless. Textures made while headless have no
  /// pixels on the GPU: make them after this call.
  bool DrawInto(Window* window);
  /// The window drawn into, or nullptr when headless.
  Window* GetWindow() const { return window_; }
  /// A window and working GL objects: Render draws.
  bool IsDrawing() const { return gpu_ != nullptr; }
  /// The drawable size in pixels, or the headless size.
  Vector2 ScreenSize() const;

  /// The 2-D list for this frame (pixels, bottom-left origin).
  Overlay2D& Overlay() { return *overlay_; }
  /// The 3-D list for this frame (lines, billboards).
  WorldDrawList& WorldLines() { return *world3d_; }
  /// Text size in pixels; works headless (it needs only the font files).
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);

  /// A texture from RGBA pixels, rows from the top (as in Image). `smooth` filters
  /// when scaled; off keeps hard pixels. Headless it records only the size.
  TextureHandle CreateTexture(int width, int height, const uint8_t* rgba, bool smooth = true);
  /// A texture from a PNG file; None (logged) when the file cannot be read.
  TextureHandle LoadTexture(const std::string& pngPath);
  void DestroyTexture(TextureHandle texture);
  /// Size in pixels; (0, 0) for None or an unknown handle.
  Vector2 TextureSize(TextureHandle texture) const;

  /// Draws the scene now with the current draw lists (what was queued for this
  /// frame, or the last frame's when nothing was queued yet) and writes it to a
  /// PNG, right side up. Costs a full drawing plus a read-back: not for every
  /// frame. False, logged, when headless or when the file cannot be written.
  bool Screenshot(const std::string& path);

  /// A point light for this frame only (flashes, explosions): it adds `color`
  /// to what lies within `range` metres, fading to nothing at the rim, casting no
  /// shadow. Up to kMaxPointLights a frame; more are dropped. Headless it is ignored.
  static constexpr int kMaxPointLights = 4;
  void AddPointLight(Vector3 position, Color color, float range);

  const RenderStats& LastFrameStats() const { return stats_; }

  // --- Module ---
  void Render() override;

  /// Live components, in the order they became live (the components call these).
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshes_; }
  const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderers() const { return skinned_; }
  DirectionalLight* Sun() const { return lights_.empty() ? nullptr : lights_.front(); }
  /// See Camera::Main (which asks the current world's renderer).
  Camera* MainCamera() const;

 private:
  friend class Camera;
  friend class MeshRenderer;
  friend class SkinnedMeshRenderer;
  friend class DirectionalLight;
  struct Gpu;
  template <class T>
  static void Join(std::vector<T*>& list, T& item);
  template <class T>
  static void Leave(std::vector<T*>& list, T& item);
  void DrawFrame();
  void DrawSky(const Camera& camera, float aspect);
  void DrawShadowMap(const Camera& camera);
  void SetShading(const Camera& camera);
  /// Every MeshRenderer's world matrix for this frame, for both mesh passes.
  void PlaceMeshes();
  /// One pass: the opaque meshes or the translucent ones.
  void DrawMeshes(const float* viewProjection, bool translucent);
  struct Frustum;
  void DrawSkinnedMeshes(const float* viewProjection);
  void DrawWorldList(const Camera& camera, const float* viewProjection);
  void DrawOverlay(int width, int height);
  void BindTexture(TextureHandle texture);
  void ReleaseGpu();
  void LetGoOfWindow();

  World& world_;
  Window* window_ = nullptr;  // not ours: see DrawInto
  int closeListener_ = 0;     // our entry in the window's close listeners
  std::unique_ptr<FontAtlas> fonts_;
  std::unique_ptr<Overlay2D> overlay_;
  std::unique_ptr<WorldDrawList> world3d_;
  std::unique_ptr<Gpu> gpu_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SkinnedMeshRenderer*> skinned_;
  std::unique_ptr<SkinnedMeshPass> skinnedPass_;  // with gpu_
  std::vector<DirectionalLight*> lights_;
  struct TextureInfo {
    int width = 0, height = 0;
    unsigned glName = 0;
    bool used = false;
  };
  std::vector<TextureInfo> textures_;  // by handle id; 0 none, 1 font atlas, 2 soft dot
  RenderStats stats_;
  struct PointLight {
    Vector3 position;
    Color color;
    float range = 0;
  };
  PointLight pointLights_[kMaxPointLights];
  int pointLightCount_ = 0;
  uint64_t pointLightFrame_ = 0;  // the frame the lights were queued in
  uint64_t lastPollCount_ = 0;
  uint64_t framesDrawn_ = 0;
};

// Lists keep the order in which components became live ("the first live camera").
template <class T>
void Renderer::Join(std::vector<T*>& list, T& item) {
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void Renderer::Leave(std::vector<T*>& list, T& item) {
  const int slot = item.slot_;
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != &item) return;
  list.erase(list.begin() + slot);
  for (size_t i = static_cast<size_t>(slot); i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
  item.slot_ = -1;
}

}  // namespace Engine
