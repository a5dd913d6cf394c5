#pragma once
// The 3-D immediate list: lines and camera-facing billboards, drawn after the
// meshes each frame (depth-tested against them, not writing depth, blended).
// Line renderers and particles queue into it. Like Overlay2D, the list belongs to
// one frame and keeps its buffers, so steady frames allocate nothing; with no
// window it records nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace Engine {

class World;

enum class BlendMode : uint8_t {
  /// Covers what is behind by the alpha.
  Alpha,
  /// Adds light (fire, sparks, muzzle flashes).
  Additive,
};

/// How a polyline looks: a flat ribbon turned toward the camera, its width and
/// colour running from the start values to the end values along its length.
struct LineStyle {
  float startWidth = 0.1f;  // metres
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  /// Joins the last point back to the first.
  bool loop = false;
  /// Stretched along the line (u) and across it (v); None for plain colour.
  TextureHandle texture;
  BlendMode blend = BlendMode::Alpha;
};

struct WorldVertex {
  float x, y, z, u, v;
  uint8_t r, g, b, a;
};

struct WorldBatch {
  TextureHandle texture;
  BlendMode blend = BlendMode::Alpha;
  uint32_t first = 0;
  uint32_t count = 0;
};

class WorldDrawList {
 public:
  explicit WorldDrawList(World* world);

  void Line(Vector3 from, Vector3 to, float width, Color color);
  void Polyline(std::span<const Vector3> points, float width, Color color, bool loop = false);
  void Polyline(std::span<const Vector3> points, const LineStyle& style);
  /// A square-on-screen quad of `size` metres at `position`, facing the camera,
  /// turned `rotation` degrees counter-clockwise on screen.
  void Billboard(Vector3 position, Vector2 size, Color color, TextureHandle texture = TextureHandle::None(),
                 float rotation = 0, BlendMode blend = BlendMode::Alpha);

  /// Turns the queued items into triangles seen from a camera at `eye` with the
  /// given right and up axes (the renderer calls it once per drawing).
  void BuildGeometry(Vector3 eye, Vector3 right, Vector3 up);
  const std::vector<WorldVertex>& Vertices() const { return vertices_; }
  const std::vector<WorldBatch>& Batches() const { return batches_; }

  void Clear();
  uint64_t Frame() const { return frame_; }
  bool IsRecording() const { return recording_; }
  void SetRecording(bool on) { recording_ = on; }
  bool Empty() const { return items_.empty(); }

 private:
  struct Item {
    bool billboard;
    BlendMode blend;
    TextureHandle texture;
    uint32_t firstPoint, pointCount;  // lines
    Vector3 position;                 // billboards
    Vector2 size;
    float rotation;
    Color startColor, endColor;
    float startWidth, endWidth;
    bool loop;
  };
  void BeginItem();
  void Quad(const Item& item, const WorldVertex (&corners)[4]);
  void AddVertices(const Item& item, const WorldVertex* v, int n);
  void BuildLine(const Item& item, Vector3 eye, Vector3 up);

  World* world_;
  bool recording_ = true;
  uint64_t frame_ = 0;
  std::vector<Item> items_;
  std::vector<Vector3> points_;
  std::vector<WorldVertex> vertices_;
  std::vector<WorldBatch> batches_;
};

}  // namespace Engine
