/*
 * Collects 2D shapes and text as coloured, textured triangles, grouped into batches that share a
 * texture and a clip rectangle. A shape passes through Draw: BuildShape fills shape_, ClipFill
 * cuts that into filled_, and Emit places the result on the screen. Text is split into lines_ by
 * LayoutLines and then becomes two triangles per drawable glyph. Both paths end in AddTriangle and
 * start with BeginItem, which empties the lists when a new frame begins. The y axis points up
 * throughout.
 */
#include "engine/render/Overlay2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "render/FontAtlas.h"
#include "render/Utf8.h"

namespace Engine {

namespace {

constexpr TextureHandle kFontTexture{1};

// Adding a half rounds to the nearest step: 0.5 becomes 128.
uint8_t ToByte(float c) { return static_cast<uint8_t>(Clamp01(c) * 255.0f + 0.5f); }

// Enough segments that a curve of this radius strays under a quarter pixel from
// the true one; a multiple of four so that quarter arcs come out whole.
int SegmentsFor(float radius) {
  int n = 8;
  // A chord across 1/n of the circle strays by radius * (1 - cos(Pi / n)), solved here for n.
  // Radius 100 gives 44.4, so 45, and 48 after rounding to a multiple of four. The test on the
  // radius keeps the argument of acos from going below zero.
  if (radius > 0.25f) n = int(std::ceil(Pi / std::acos(1.0f - 0.25f / radius)));
  // The upper limit takes precedence over the quarter pixel for very large circles, from a radius
  // of about 830.
  n = std::clamp(n, 8, 128);
  return (n + 3) / 4 * 4;
}

// A half-plane of points p with Dot(n, p) >= c.
struct HalfPlane {
  float nx, ny, c;
  float Side(float u, float v) const { return nx * u + ny * v - c; }
};

// The half-plane to the left of the direction at `degrees` through the centre,
// i.e. the side a counter-clockwise sweep from that direction enters.
HalfPlane LeftOf(float degrees) {
  const float dx = std::cos(degrees * Deg2Rad), dy = std::sin(degrees * Deg2Rad);
  // The normal is the direction turned a quarter left, and c makes the line pass through (0.5,
  // 0.5). At 0 degrees this gives v >= 0.5, the upper half.
  return {-dy, dx, -dy * 0.5f + dx * 0.5f};
}
// The other side of the same line; points on the line belong to both.
HalfPlane RightOf(float degrees) {
  const HalfPlane l = LeftOf(degrees);
  return {-l.nx, -l.ny, -l.c};
}

}  // namespace

Overlay2D::Overlay2D(FontAtlas* fonts, World* world) : fonts_(fonts), world_(world) {}

// Open clip rectangles are dropped as well, so a push and its pop belong within one frame.
void Overlay2D::Clear() {
  vertices_.clear();
  batches_.clear();
  clips_.clear();
}

void Overlay2D::BeginItem() {
  // Without a world there is no frame to compare with, and the items pile up until Clear is
  // called.
  if (!world_) return;
  // Items queued between frames belong to the coming one.
  const uint64_t frame = world_->Time().frameCount + (world_->InFrame() ? 0 : 1);
  // The previous frame's triangles stay available until the first item of the next frame arrives.
  if (frame != frame_) {
    Clear();
    frame_ = frame;
  }
}

void Overlay2D::PushClipRect(ScreenRect r) {
  if (!recording_) return;
  // Has to run before clips_ is read, as it may empty the stack.
  BeginItem();
  if (!clips_.empty()) {
    const ScreenRect& o = clips_.back();
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.XMax(), o.XMax()), y1 = std::min(r.YMax(), o.YMax());
    // Nested rectangles intersect: 0..100 and 50..150 leave 50..100. Rectangles that do not meet
    // give a size of zero instead of a negative one, and are still pushed so that the matching pop
    // removes the right entry.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
}

void Overlay2D::PopClipRect() {
  // A pop without a matching push does nothing.
  if (!clips_.empty()) clips_.pop_back();
}

void Overlay2D::AddTriangle(TextureHandle texture, const OverlayVertex& a, const OverlayVertex& b,
                            const OverlayVertex& c) {
  const bool clipped = !clips_.empty();
  const ScreenRect clip = clipped ? clips_.back() : ScreenRect{};
  // Compares with the last batch alone. Joining an earlier one would save a batch but change which
  // item is drawn on top.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().clipped != clipped ||
      (clipped && !(batches_.back().clip == clip))) {
    // Starts an empty batch at the current end of the vertex list; the count grows with each
    // triangle below.
    batches_.push_back({texture, clipped, clip, static_cast<uint32_t>(vertices_.size()), 0});
  }
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().count += 3;
}

void Overlay2D::FillRect(ScreenRect rect, Color color) {
  ShapeDraw s;
  s.rect = rect;
  s.color = color;
  Draw(s);
}

void Overlay2D::FillRoundedRect(ScreenRect rect, float cornerRadius, Color color) {
  ShapeDraw s;
  s.rect = rect;
  s.color = color;
  s.shape = ShapeKind::RoundedRectangle;
  s.cornerRadius = cornerRadius;
  Draw(s);
}

void Overlay2D::FillCircle(Vector2 c, float radius, Color color) {
  ShapeDraw s;
  s.rect = {c.x - radius, c.y - radius, radius * 2, radius * 2};
  s.color = color;
  s.shape = ShapeKind::Ellipse;
  Draw(s);
}

// `thickness` is measured inward from the outer radius.
void Overlay2D::Ring(Vector2 c, float outerRadius, float thickness, Color color) {
  ShapeDraw s;
  s.rect = {c.x - outerRadius, c.y - outerRadius, outerRadius * 2, outerRadius * 2};
  s.color = color;
  s.shape = ShapeKind::Ring;
  s.thickness = thickness;
  Draw(s);
}

void Overlay2D::TexturedQuad(ScreenRect rect, TextureHandle texture, Color tint, ScreenRect uv) {
  ShapeDraw s;
  s.rect = rect;
  s.color = tint;
  s.texture = texture;
  s.uv = uv;
  Draw(s);
}

void Overlay2D::Draw(const ShapeDraw& s) {
  if (!recording_) return;
  // Comes before the tests below, so that even an invisible item starts the new frame and clears
  // the old one.
  BeginItem();
  // The negated comparison also turns away sizes that are NaN.
  if (!(s.rect.width > 0 && s.rect.height > 0) || s.color.a <= 0) return;
  if (s.fill != FillMethod::Whole && !(s.fillAmount > 0)) return;
  BuildShape(s);
  ClipFill(s);
  Emit(s);
}

// The shape's triangles in the rectangle's own 0..1 space, centre (0.5, 0.5).
void Overlay2D::BuildShape(const ShapeDraw& s) {
  shape_.clear();
  const float w = s.rect.width, h = s.rect.height;
  auto tri = [&](Point a, Point b, Point c) { shape_.insert(shape_.end(), {a, b, c}); };
  const Point centre{0.5f, 0.5f};
  switch (s.shape) {
    case ShapeKind::Rectangle:
      tri({0, 0}, {0, 1}, {1, 1});
      tri({0, 0}, {1, 1}, {1, 0});
      break;
    case ShapeKind::RoundedRectangle: {
      // The radius is limited to half the shorter side: 30 on a 200 x 40 rectangle becomes 20,
      // which makes the short ends half circles.
      const float r = std::clamp(s.cornerRadius, 0.0f, std::min(w, h) * 0.5f);
      if (r <= 0.0f) {
        tri({0, 0}, {0, 1}, {1, 1});
        tri({0, 0}, {1, 1}, {1, 0});
        break;
      }
      // The unit space is stretched unevenly, so the radius is converted per axis. A radius of 10
      // on 200 x 40 gives 0.05 and 0.25, and looks round on the screen.
      const float rx = r / w, ry = r / h;
      const int quarter = SegmentsFor(r) / 4;
      // Arc centres counter-clockwise from the top right, matching the angle below, which starts
      // at 0 and gains a quarter turn per corner.
      const Point corners[4] = {{1 - rx, 1 - ry}, {rx, 1 - ry}, {rx, ry}, {1 - rx, ry}};
      Point first{}, prev{};
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= quarter; ++i) {
          const float a = (float(k) + float(i) / float(quarter)) * (Pi / 2);
          const Point p{corners[k].u + std::cos(a) * rx, corners[k].v + std::sin(a) * ry};
          if (k == 0 && i == 0) {
            first = p;
          } else {
            // A fan around the centre suffices because the outline is convex. The step from one
            // corner's last point to the next corner's first draws the straight edge.
            tri(centre, prev, p);
          }
          prev = p;
        }
      tri(centre, prev, first);
      break;
    }
    case ShapeKind::Ellipse:
    case ShapeKind::Ring: {
      // The longer side decides the segment count, so a stretched ellipse stays smooth.
      const int n = SegmentsFor(std::max(w, h) * 0.5f);
      // Inner radii in unit space: a thickness of 10 on a 100 x 100 rectangle leaves 0.4. Once the
      // band reaches the centre on either axis, the ring is drawn solid.
      const float ix = s.shape == ShapeKind::Ring ? std::max(0.0f, 0.5f - s.thickness / w) : 0.0f;
      const float iy = s.shape == ShapeKind::Ring ? std::max(0.0f, 0.5f - s.thickness / h) : 0.0f;
      const bool solid = s.shape == ShapeKind::Ellipse || ix <= 0.0f || iy <= 0.0f || s.thickness <= 0.0f;
      if (s.shape == ShapeKind::Ring && s.thickness <= 0.0f) break;  // a ring with no band shows nothing
      for (int i = 0; i < n; ++i) {
        const float a0 = 2 * Pi * float(i) / float(n), a1 = 2 * Pi * float(i + 1) / float(n);
        const Point o0{0.5f + std::cos(a0) * 0.5f, 0.5f + std::sin(a0) * 0.5f};
        const Point o1{0.5f + std::cos(a1) * 0.5f, 0.5f + std::sin(a1) * 0.5f};
        if (solid) {
          tri(centre, o0, o1);
        } else {
          const Point i0{0.5f + std::cos(a0) * ix, 0.5f + std::sin(a0) * iy};
          const Point i1{0.5f + std::cos(a1) * ix, 0.5f + std::sin(a1) * iy};
          // Two triangles make up the band between the inner and outer arc of this segment.
          tri(i0, o0, o1);
          tri(i0, o1, i1);
        }
      }
      break;
    }
  }
}

// Cuts the shape's triangles to the filled part, into filled_.
void Overlay2D::ClipFill(const ShapeDraw& s) {
  filled_.clear();
  const float amount = Clamp01(s.fillAmount);
  if (s.fill == FillMethod::Whole || amount >= 1.0f) {
    filled_ = shape_;
    return;
  }
  // Up to two convex regions, each the meet of up to two half-planes.
  HalfPlane regions[2][2];
  int planeCount[2] = {0, 0};
  int regionCount = 1;
  switch (s.fill) {
    case FillMethod::Horizontal:
      // A quarter filled from the right keeps u >= 0.75. Any other origin fills from the left and
      // keeps u <= 0.25, written with both signs turned to fit the >= form.
      regions[0][0] = s.fillOrigin == FillOrigin::Right ? HalfPlane{1, 0, 1 - amount} : HalfPlane{-1, 0, -amount};
      planeCount[0] = 1;
      break;
    case FillMethod::Vertical:
      regions[0][0] = s.fillOrigin == FillOrigin::Top ? HalfPlane{0, 1, 1 - amount} : HalfPlane{0, -1, -amount};
      planeCount[0] = 1;
      break;
    case FillMethod::Radial: {
      float start = 0;
      switch (s.fillOrigin) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Left: start = 180; break;
        case FillOrigin::Bottom: start = 270; break;
      }
      // Clockwise sweeps are restated as counter-clockwise ones that end at the start angle: a
      // quarter from the top covers 0 to 90 degrees, from the right side up to the top.
      const float sweep = amount * 360.0f;
      // As a counter-clockwise sweep from `from`.
      const float from = s.clockwise ? start - sweep : start;
      // Two half-planes can meet in at most a half turn. Anything larger is split: 270 degrees
      // from 0 become the half turn 0 to 180 and the rest, 180 to 270.
      if (sweep <= 180.0f) {
        regions[0][0] = LeftOf(from);
        regions[0][1] = RightOf(from + sweep);
        planeCount[0] = 2;
      } else {
        regions[0][0] = LeftOf(from);
        planeCount[0] = 1;
        regions[1][0] = LeftOf(from + 180.0f);
        regions[1][1] = RightOf(from + sweep);
        planeCount[1] = 2;
        regionCount = 2;
      }
      break;
    }
    case FillMethod::Whole:
      break;
  }
  for (size_t t = 0; t + 2 < shape_.size(); t += 3) {
    // Each region is cut from the original triangle. The two regions touch but do not overlap, so
    // a translucent colour is not blended twice.
    for (int r = 0; r < regionCount; ++r) {
      // Sutherland-Hodgman: a triangle cut by two half-planes has at most five corners.
      Point poly[8], next[8];
      int n = 3;
      poly[0] = shape_[t], poly[1] = shape_[t + 1], poly[2] = shape_[t + 2];
      for (int p = 0; p < planeCount[r] && n > 0; ++p) {
        const HalfPlane& h = regions[r][p];
        int m = 0;
        for (int i = 0; i < n; ++i) {
          const Point a = poly[i], b = poly[(i + 1) % n];
          const float da = h.Side(a.u, a.v), db = h.Side(b.u, b.v);
          // Corners exactly on the line count as inside.
          if (da >= 0) next[m++] = a;
          if ((da >= 0) != (db >= 0)) {
            // The signs of da and db differ here, so the divisor is not zero. With da = 0.2 and db
            // = -0.6 the cut lies at k = 0.25 of the way from a to b.
            const float k = da / (da - db);
            next[m++] = {a.u + (b.u - a.u) * k, a.v + (b.v - a.v) * k};
          }
        }
        n = m;
        std::copy(next, next + n, poly);
      }
      // The remainder is convex and can be fanned from its first corner; fewer than three corners
      // add nothing.
      for (int i = 1; i + 1 < n; ++i) filled_.insert(filled_.end(), {poly[0], poly[i], poly[i + 1]});
    }
  }
}

void Overlay2D::Emit(const ShapeDraw& s) {
  const ScreenRect& r = s.rect;
  // The pivot is a fraction of the rectangle, so (0.5, 0.5) turns the shape about its middle.
  const float px = r.x + s.pivot.x * r.width, py = r.y + s.pivot.y * r.height;
  const float cs = std::cos(s.rotation * Deg2Rad), sn = std::sin(s.rotation * Deg2Rad);
  const bool rotated = s.rotation != 0.0f;
  const uint8_t cr = ToByte(s.color.r), cg = ToByte(s.color.g), cb = ToByte(s.color.b), ca = ToByte(s.color.a);
  auto vertex = [&](Point p) {
    float x = r.x + p.u * r.width, y = r.y + p.v * r.height;
    if (rotated) {
      const float dx = x - px, dy = y - py;
      x = px + dx * cs - dy * sn;
      y = py + dx * sn + dy * cs;
    }
    // Texture coordinates come from the unrotated point, which makes the picture turn with the
    // shape.
    return OverlayVertex{x, y, s.uv.x + p.u * s.uv.width, s.uv.y + p.v * s.uv.height, cr, cg, cb, ca};
  };
  for (size_t i = 0; i + 2 < filled_.size(); i += 3)
    AddTriangle(s.texture, vertex(filled_[i]), vertex(filled_[i + 1]), vertex(filled_[i + 2]));
}

// ---- text ---------------------------------------------------------------------------------------

void Overlay2D::LayoutLines(std::string_view text, const TextStyle& style, float wrapWidth) {
  // Breaks greedily, in one pass over the text. Lines are stored as byte ranges into `text` along
  // with their width, so they hold just for the string that was laid out.
  lines_.clear();
  const int baked = FontAtlas::BakedSize(style.size);
  const float scale = style.size / float(baked);
  uint32_t lineStart = 0;
  float x = 0;
  const GlyphInfo* prev = nullptr;
  int breakAt = -1;  // byte index of the last space in the line
  float widthBeforeBreak = 0, xAfterBreak = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t start = static_cast<uint32_t>(i);
    const char32_t cp = DecodeUtf8(text, i);
    if (cp == U'\n') {
      // The line ends before the newline character, and the next one starts after it.
      lines_.push_back({lineStart, start, x});
      lineStart = static_cast<uint32_t>(i);
      x = 0;
      prev = nullptr;
      breakAt = -1;
      continue;
    }
    const GlyphInfo& g = fonts_->Glyph(style.bold, baked, cp);
    const float advance = (g.advance + (prev ? fonts_->Kerning(style.bold, baked, *prev, g) : 0.0f)) * scale;
    // A line can break at its last space and nowhere else, so a word wider than the limit runs
    // over. A space never triggers a break itself.
    if (wrapWidth > 0 && cp != U' ' && x + advance > wrapWidth && breakAt >= 0) {
      lines_.push_back({lineStart, static_cast<uint32_t>(breakAt), widthBeforeBreak});
      lineStart = static_cast<uint32_t>(breakAt + 1);
      // The characters since the space move to the new line and keep their width. With 10 per
      // character and a limit of 45, "aa bb" breaks at the second b: x is 40, the space ended at
      // 30, and the new line starts with 10.
      x -= xAfterBreak;
      breakAt = -1;
    }
    if (cp == U' ') {
      breakAt = static_cast<int>(start);
      widthBeforeBreak = x;
      xAfterBreak = x + advance;
    }
    x += advance;
    // Points at the glyph that Glyph returned, so that entry has to stay in place while the next
    // one is looked up.
    prev = &g;
  }
  // The last line has no terminator. Text that ends in a newline therefore gets an empty line
  // here.
  lines_.push_back({lineStart, static_cast<uint32_t>(text.size()), x});
}

Vector2 Overlay2D::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
  if (text.empty() || !fonts_ || !fonts_->Ready() || !(style.size > 0)) return {0, 0};
  LayoutLines(text, style, wrapWidth);
  const int baked = FontAtlas::BakedSize(style.size);
  // Metrics are given at the baked size and scaled to the requested one.
  const float lineHeight = fonts_->Metrics(style.bold, baked).lineHeight * style.size / float(baked) * style.lineSpacing;
  float width = 0;
  for (const Line& l : lines_) width = std::max(width, l.width);
  return {width, lineHeight * float(lines_.size())};
}

void Overlay2D::Text(std::string_view text, ScreenRect box, const TextStyle& style) {
  if (!recording_) return;
  BeginItem();
  if (text.empty() || style.color.a <= 0 || !(style.size > 0) || !fonts_ || !fonts_->Ready()) return;
  const int baked = FontAtlas::BakedSize(style.size);
  const float scale = style.size / float(baked);
  const FontMetrics& m = fonts_->Metrics(style.bold, baked);
  const float lineHeight = m.lineHeight * scale * style.lineSpacing;
  // A width of 0 turns wrapping off; newlines still break.
  LayoutLines(text, style, style.wrap ? box.width : 0);

  const int anchor = static_cast<int>(style.anchor);
  // Anchor 7, for example, gives column 1 and row 2: centred at the bottom.
  const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float block = lineHeight * float(lines_.size());
  // The top edge of the whole block. For the lower row it lies one block height above the box's
  // bottom, so that the last line ends there.
  const float top = row == 0 ? box.YMax() : (row == 1 ? box.Center().y + block * 0.5f : box.y + block);
  // Whole pixels keep unscaled glyphs crisp.
  const bool snap = scale == 1.0f;
  const uint8_t cr = ToByte(style.color.r), cg = ToByte(style.color.g), cb = ToByte(style.color.b),
                ca = ToByte(style.color.a);

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    float pen = column == 0 ? box.x : (column == 1 ? box.Center().x - line.width * 0.5f : box.XMax() - line.width);
    // The ascender leads from the line's top down to its baseline, and each further line sits one
    // line height lower.
    float baseline = top - m.ascender * scale - lineHeight * float(li);
    if (snap) {
      pen = std::round(pen);
      baseline = std::round(baseline);
    }
    const GlyphInfo* prev = nullptr;
    for (size_t i = line.begin; i < line.end;) {
      const char32_t cp = DecodeUtf8(text, i);
      const GlyphInfo& g = fonts_->Glyph(style.bold, baked, cp);
      // The pen moves by the same kerning and advance as in LayoutLines. If the two differed, the
      // stored widths would no longer centre or right-align the lines correctly.
      if (prev) pen += fonts_->Kerning(style.bold, baked, *prev, g) * scale;
      if (g.drawable) {
        // `left` and `top` lead from the pen and the baseline to the glyph picture's left and
        // upper edges.
        const float x0 = pen + float(g.left) * scale, y1 = baseline + float(g.top) * scale;
        const float x1 = x0 + float(g.width) * scale, y0 = y1 - float(g.height) * scale;
        const OverlayVertex a{x0, y0, g.u0, g.v0, cr, cg, cb, ca}, b{x0, y1, g.u0, g.v1, cr, cg, cb, ca};
        const OverlayVertex c{x1, y1, g.u1, g.v1, cr, cg, cb, ca}, d{x1, y0, g.u1, g.v0, cr, cg, cb, ca};
        AddTriangle(kFontTexture, a, b, c);
        AddTriangle(kFontTexture, a, c, d);
      }
      // Runs for glyphs without a picture too, so that they still take up their width.
      pen += g.advance * scale;
      prev = &g;
    }
  }
}

}  // namespace Engine
