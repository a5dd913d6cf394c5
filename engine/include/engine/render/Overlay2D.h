#pragma once
// The 2-D drawing list drawn over the 3-D view each frame: UI widgets, the HUD,
// placeholders. Everything is in screen pixels with the origin at the bottom-left
// corner of the drawable and y up. Items are drawn in the order given, each on
// top of the ones before (no depth), blended by their alpha.
//
// The list belongs to one frame: the first item queued in a new frame drops the
// previous frame's. Queue from OnFrame, OnAfterFrame or a module's Render with an
// Order() below the Renderer's. Geometry is made when an item is queued, into
// buffers that keep their size, so steady frames allocate nothing. With no window
// (headless) queuing does nothing (IsRecording() is false).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace Engine {

class FontAtlas;
class World;

/// An axis-aligned rectangle in screen pixels: (x, y) is its bottom-left corner.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const ScreenRect&) const = default;
};

enum class ShapeKind : uint8_t {
  Rectangle,
  /// Corners rounded by cornerRadius pixels.
  RoundedRectangle,
  /// The ellipse that fits the rectangle (a circle in a square).
  Ellipse,
  /// The band `thickness` pixels wide inside the ellipse's rim.
  Ring,
};

/// How much of a shape is shown (a progress bar, a cooldown, a health ring).
enum class FillMethod : uint8_t {
  Whole,
  /// From the left (or right) edge, fillAmount of the width.
  Horizontal,
  /// From the bottom (or top) edge, fillAmount of the height.
  Vertical,
  /// A sweep about the centre, fillAmount of the full turn.
  Radial,
};

/// Where a fill starts: Horizontal uses Left or Right, Vertical Bottom or Top,
/// Radial any of the four (the sweep starts at that side's middle).
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

/// One shape: a rectangle, rounded rectangle, ellipse or ring in a colour,
/// optionally textured (the texture spans the rectangle), optionally part-filled
/// and rotated.
struct ShapeDraw {
  ScreenRect rect;
  Color color = Color::White();
  ShapeKind shape = ShapeKind::Rectangle;
  /// RoundedRectangle: corner radius in pixels (at most half the shorter side).
  float cornerRadius = 0;
  /// Ring: band width in pixels (a ring thicker than the radius is an ellipse).
  float thickness = 0;
  /// None for plain colour; otherwise tinted by `color`.
  TextureHandle texture;
  /// The part of the texture shown, 0..1 with v up (a sprite in a sheet).
  ScreenRect uv{0, 0, 1, 1};
  FillMethod fill = FillMethod::Whole;
  /// 0..1; values outside are clamped.
  float fillAmount = 1;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// Radial: the sweep's direction from its origin.
  bool clockwise = true;
  /// Degrees counter-clockwise about the pivot.
  float rotation = 0;
  /// The pivot as a fraction of the rectangle ((0.5, 0.5) is its centre).
  Vector2 pivot{0.5f, 0.5f};
};

/// Where text sits in its box (or around its point).
enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  /// Font size in pixels (the em height); glyphs are made at the nearest of a
  /// few sizes at or above it and scaled.
  float size = 16;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool bold = false;
  /// Breaks lines between words to fit the box's width ("\n" always breaks).
  bool wrap = false;
  /// Distance between baselines, in multiples of the font's line height.
  float lineSpacing = 1;
};

/// One vertex of the overlay: pixels, texture coordinates and an 8-bit colour.
struct OverlayVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

/// A run of triangles drawn with one texture and one clip rectangle.
struct OverlayBatch {
  TextureHandle texture;
  bool clipped = false;
  ScreenRect clip;
  uint32_t first = 0;  // first vertex
  uint32_t count = 0;  // vertices (three per triangle)
};

class Overlay2D {
 public:
  /// `fonts` draws and measures text (nullptr: text is skipped). `world` (nullptr
  /// for a free-standing list) decides which frame queued items belong to; a
  /// free-standing list is emptied only by Clear().
  Overlay2D(FontAtlas* fonts, World* world);

  void Draw(const ShapeDraw& shape);
  void FillRect(ScreenRect rect, Color color);
  void FillRoundedRect(ScreenRect rect, float cornerRadius, Color color);
  void FillCircle(Vector2 center, float radius, Color color);
  /// A ring whose outer edge has `outerRadius` and whose band is `thickness` pixels wide.
  void Ring(Vector2 center, float outerRadius, float thickness, Color color);
  void TexturedQuad(ScreenRect rect, TextureHandle texture, Color tint = Color::White(),
                    ScreenRect uv = {0, 0, 1, 1});
  /// UTF-8 text placed in `box` by the style's anchor (wrapping to its width when
  /// asked). Text may spill out of the box; clip it with PushClipRect.
  void Text(std::string_view utf8, ScreenRect box, const TextStyle& style);
  /// Text anchored at a point: UpperLeft hangs below-right of it, MiddleCenter is centred on it.
  void Text(std::string_view utf8, Vector2 point, const TextStyle& style) { Text(utf8, ScreenRect{point.x, point.y, 0, 0}, style); }
  /// Width and height in pixels the text would take (wrapWidth > 0 wraps to it).
  /// Works headless too.
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);

  /// Items queued until the matching pop are cut to this rectangle (intersected
  /// with any clip already pushed). Pops that do not match a push are ignored.
  void PushClipRect(ScreenRect rect);
  void PopClipRect();

  const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
  const std::vector<OverlayBatch>& Batches() const { return batches_; }
  /// Empties the list (the renderer does it when a new frame starts queuing).
  void Clear();
  /// The frame the queued items belong to.
  uint64_t Frame() const { return frame_; }
  bool IsRecording() const { return recording_; }
  void SetRecording(bool on) { recording_ = on; }

 private:
  struct Point {
    float u, v;
  };
  void BeginItem();
  void BuildShape(const ShapeDraw& s);
  void ClipFill(const ShapeDraw& s);
  void Emit(const ShapeDraw& s);
  void AddTriangle(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c);
  void LayoutLines(std::string_view text, const TextStyle& style, float wrapWidth);

  FontAtlas* fonts_;
  World* world_;
  bool recording_ = true;
  uint64_t frame_ = 0;
  std::vector<OverlayVertex> vertices_;
  std::vector<OverlayBatch> batches_;
  std::vector<ScreenRect> clips_;
  // Scratch, kept between items so that steady frames allocate nothing.
  std::vector<Point> shape_;  // triangles of the current shape in 0..1 rectangle space
  std::vector<Point> filled_;
  struct Line {
    uint32_t begin, end;  // byte range
    float width;
  };
  std::vector<Line> lines_;
};

}  // namespace Engine
