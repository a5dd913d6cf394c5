// The 2-D overlay's geometry and text layout, headless (no GL needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "render/FontAtlas.h"

using namespace Engine;

namespace {

// Tests the overlay through the triangles it records: items are queued, then the vertex list is
// measured for area, centroid and extent, or its batches are inspected. Text is checked by
// measured size and by where its ink falls in a box. Most tests use a list with no world and clear
// it by hand where needed; the frame test passes a world, whose steps decide when old items are
// dropped. The last tests cover a renderer with no window and a font that cannot be read.
const std::string kRegular = RenderSettings{}.fontPath;
const std::string kBold = RenderSettings{}.boldFontPath;

struct Area {
  float area = 0;
  // The extents start inside out so that the first vertex replaces them.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  Vector2 centroid;
};

// Reads the vertices as separate triangles, three at a time. Areas are summed per triangle, so
// triangles that overlap count twice, and a shape drawn with doubled geometry shows up as too
// large an area.
Area Measure(const Overlay2D& o, size_t from = 0) {
  Area a;
  const auto& v = o.Vertices();
  Vector2 weighted;
  for (size_t i = from; i + 2 < v.size(); i += 3) {
    // Half the cross product of two edges is the triangle's area. The absolute value makes winding
    // irrelevant, so clockwise and anticlockwise triangles cannot cancel out.
    const float t = std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
    a.area += t;
    // A triangle's centre is the sum of its corners divided by 3. Weighting it by area keeps the
    // result independent of how a shape is cut into triangles.
    weighted += Vector2{v[i].x + v[i + 1].x + v[i + 2].x, v[i].y + v[i + 1].y + v[i + 2].y} * (t / 3);
  }
  for (size_t i = from; i < v.size(); ++i) {
    a.minX = std::min(a.minX, v[i].x), a.maxX = std::max(a.maxX, v[i].x);
    a.minY = std::min(a.minY, v[i].y), a.maxY = std::max(a.maxY, v[i].y);
  }
  // With nothing drawn the area is 0, so the division is skipped and the centroid keeps its
  // starting value.
  if (a.area > 0) a.centroid = weighted / a.area;
  return a;
}

// The overlay holds the address of fonts, so fonts must be declared first: it is then built before
// the overlay and destroyed after it.
struct RenderOverlay : testing::Test {
  FontAtlas fonts{kRegular, kBold};
  Overlay2D overlay{&fonts, nullptr};
};

// Area and where the filled part sits, for each shape and fill. The square is
// 100 x 100 pixels at (100, 100), so its centre is (150, 150).
TEST_F(RenderOverlay, ShapesAndFillsCoverTheRightPart) {
  const ScreenRect square{100, 100, 100, 100};
  // Corner radius and thickness are set for every shape. The plain rectangle still has to cover
  // its full 10000, so the radius must not affect it.
  auto with = [&](ShapeKind kind, FillMethod fill, float amount, FillOrigin origin, bool clockwise = true) {
    ShapeDraw s;
    s.rect = square;
    s.shape = kind;
    s.cornerRadius = 20;
    s.thickness = 10;
    s.fill = fill;
    s.fillAmount = amount;
    s.fillOrigin = origin;
    s.clockwise = clockwise;
    return s;
  };
  // The radius is 50, and a ring 10 thick has an inner radius of 40, giving about 2827. Each
  // rounded corner loses a 20 x 20 square less a quarter circle, so four lose about 343 and leave
  // 9657.
  const float circle = Pi * 50 * 50, ring = Pi * (50 * 50 - 40 * 40), rounded = 10000 - (4 - Pi) * 20 * 20;
  // Centroids follow from y growing upward: a quarter filled from the top spans y 175 to 200,
  // centred on 187.5. A radial quarter clockwise from the top is the upper right square, centred
  // on (175, 175), and anticlockwise it is the upper left one.
  struct Case {
    const char* what;
    ShapeDraw shape;
    float area;
    Vector2 centroid;  // (0, 0): not checked
  } cases[] = {
      {"rectangle", with(ShapeKind::Rectangle, FillMethod::Whole, 1, FillOrigin::Left), 10000, {150, 150}},
      {"rounded rectangle", with(ShapeKind::RoundedRectangle, FillMethod::Whole, 1, FillOrigin::Left), rounded, {150, 150}},
      {"circle", with(ShapeKind::Ellipse, FillMethod::Whole, 1, FillOrigin::Left), circle, {150, 150}},
      {"ring", with(ShapeKind::Ring, FillMethod::Whole, 1, FillOrigin::Left), ring, {150, 150}},
      {"bar from the left", with(ShapeKind::Rectangle, FillMethod::Horizontal, 0.3f, FillOrigin::Left), 3000, {115, 150}},
      {"bar from the right", with(ShapeKind::Rectangle, FillMethod::Horizontal, 0.3f, FillOrigin::Right), 3000, {185, 150}},
      {"bar from the top", with(ShapeKind::Rectangle, FillMethod::Vertical, 0.25f, FillOrigin::Top), 2500, {150, 187.5f}},
      {"half a circle from the bottom", with(ShapeKind::Ellipse, FillMethod::Vertical, 0.5f, FillOrigin::Bottom), circle / 2, {}},
      {"quarter clockwise from the top", with(ShapeKind::Rectangle, FillMethod::Radial, 0.25f, FillOrigin::Top), 2500, {175, 175}},
      {"quarter anticlockwise from the top", with(ShapeKind::Rectangle, FillMethod::Radial, 0.25f, FillOrigin::Top, false), 2500, {125, 175}},
      {"half clockwise from the left", with(ShapeKind::Rectangle, FillMethod::Radial, 0.5f, FillOrigin::Left), 5000, {150, 175}},
      {"three quarters of a ring", with(ShapeKind::Ring, FillMethod::Radial, 0.75f, FillOrigin::Bottom), ring * 0.75f, {}},
      {"an eighth of a circle", with(ShapeKind::Ellipse, FillMethod::Radial, 0.125f, FillOrigin::Right), circle / 8, {}},
      {"nothing filled", with(ShapeKind::Ellipse, FillMethod::Radial, 0, FillOrigin::Top), 0, {}},
      {"overfilled is whole", with(ShapeKind::Ellipse, FillMethod::Radial, 1.5f, FillOrigin::Top), circle, {150, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    overlay.Clear();
    overlay.Draw(c.shape);
    const Area a = Measure(overlay);
    // One percent allows for curves built from straight-edged triangles. The extra half pixel
    // gives the empty shape, with an expected area of 0, some tolerance as well.
    EXPECT_NEAR(a.area, c.area, c.area * 0.01f + 0.5f);
    if (c.centroid.x != 0) {
      EXPECT_NEAR(a.centroid.x, c.centroid.x, 0.5f);
      EXPECT_NEAR(a.centroid.y, c.centroid.y, 0.5f);
    }
    if (a.area > 0) {
      EXPECT_GE(a.minX, 100 - 1e-3f);
      EXPECT_LE(a.maxY, 200 + 1e-3f);
    }
  }
}

TEST_F(RenderOverlay, RotationTurnsAboutThePivotAndTexturesSpanTheRect) {
  ShapeDraw s;
  s.rect = {0, 0, 200, 50};
  // The centre is (100, 25), so after a quarter turn the bar spans x 75 to 125 and y -75 to 125.
  s.rotation = 90;
  s.texture = TextureHandle{7};
  s.uv = {0.5f, 0, 0.5f, 1};
  overlay.Draw(s);
  const Area a = Measure(overlay);
  EXPECT_NEAR(a.maxX - a.minX, 50, 1e-3f) << "a wide bar stands up";
  EXPECT_NEAR(a.maxY - a.minY, 200, 1e-3f);
  EXPECT_NEAR(a.centroid.x, 100, 1e-3f) << "about its centre";
  EXPECT_NEAR(a.centroid.y, 25, 1e-3f);
  // The uv rectangle covers the right half of the texture, u from 0.5 to 1. Turning the shape must
  // move positions only and leave these coordinates in range.
  for (const OverlayVertex& v : overlay.Vertices()) {
    EXPECT_GE(v.u, 0.5f - 1e-6f);
    EXPECT_LE(v.u, 1.0f + 1e-6f);
  }
}

TEST_F(RenderOverlay, BatchesSplitOnTextureAndClip) {
  overlay.FillRect({0, 0, 10, 10}, Color::Red());
  overlay.FillRect({20, 0, 10, 10}, Color::Blue());  // same batch
  overlay.TexturedQuad({0, 20, 10, 10}, TextureHandle{5});
  overlay.PushClipRect({0, 0, 50, 50});
  overlay.PushClipRect({25, 25, 100, 100});  // cut to the outer one
  overlay.FillRect({0, 0, 100, 100}, Color::White());
  overlay.PopClipRect();
  overlay.PopClipRect();
  overlay.PopClipRect();  // unmatched: ignored
  overlay.FillRect({0, 0, 1, 1}, Color::White());
  const auto& b = overlay.Batches();
  // The four are the two plain rectangles together, the textured quad, the clipped rectangle and
  // the unclipped one after the pops. The last two share a texture setting but differ in clip, so
  // they cannot merge.
  ASSERT_EQ(b.size(), 4u);
  // Two rectangles of two triangles each, three vertices per triangle.
  EXPECT_EQ(b[0].count, 12u);
  EXPECT_EQ(b[1].texture, TextureHandle{5});
  EXPECT_TRUE(b[2].clipped);
  // The inner clip reaches from 25 to 125 and the outer one stops at 50, so their overlap starts
  // at 25 and is 25 wide and high.
  EXPECT_EQ(b[2].clip, (ScreenRect{25, 25, 25, 25}));
  EXPECT_FALSE(b[3].clipped);
  // Vertex colours are stored as 0 to 255, so a full red channel of 1 becomes 255.
  EXPECT_EQ(overlay.Vertices().front().r, 255);
  EXPECT_EQ(overlay.Vertices().front().b, 0);
}

TEST_F(RenderOverlay, TextMeasuresLikeText) {
  TextStyle s;
  s.size = 20;
  const Vector2 one = overlay.MeasureText("Health", s);
  EXPECT_GT(one.x, 40);
  EXPECT_GT(one.y, 20) << "a line is taller than the em";
  EXPECT_GT(overlay.MeasureText("Health 100", s).x, one.x);
  EXPECT_EQ(overlay.MeasureText("Health\nArmour", s).y, one.y * 2);
  // Empty text has no height either, not even that of one blank line.
  EXPECT_EQ(overlay.MeasureText("", s), (Vector2{0, 0}));

  TextStyle big = s;
  big.size = 40;
  // Doubling the size need not double the width exactly, so a tenth is allowed.
  EXPECT_NEAR(overlay.MeasureText("Health", big).x, one.x * 2, one.x * 0.1f);
  TextStyle bold = s;
  bold.bold = true;
  EXPECT_GT(overlay.MeasureText("Health", bold).x, one.x);

  // Half as wide again as "Health" leaves room for one long word but not two, so the four words
  // below need at least three lines.
  const float wrap = one.x * 1.5f;
  const Vector2 wrapped = overlay.MeasureText("Health Armour Ammo Grenades", s, wrap);
  EXPECT_LE(wrapped.x, wrap);
  EXPECT_GE(wrapped.y, one.y * 3);
  const Vector2 longWord = overlay.MeasureText("Unbreakableword", s, 10);
  EXPECT_EQ(longWord.y, one.y) << "a word longer than the width stays whole";
  EXPECT_GT(overlay.MeasureText("Zoë ☺", s).x, 0) << "UTF-8 beyond ASCII";
}

TEST_F(RenderOverlay, TextSitsInItsBoxByAnchor) {
  const ScreenRect box{100, 100, 300, 200};
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 left/upper, 1 centre, 2 right/lower
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
      {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    overlay.Clear();
    TextStyle s;
    s.size = 24;
    s.anchor = c.anchor;
    overlay.Text("Wave 3", box, s);
    const Area a = Measure(overlay);
    ASSERT_GT(a.area, 0);
    const float slack = 4;  // glyph side bearings
    // Compares the edge of the ink that the anchor pins: left, middle or right. For this box the
    // targets are x 100, 250 and 400.
    const float x = c.column == 0 ? a.minX : (c.column == 1 ? (a.minX + a.maxX) / 2 : a.maxX);
    const float wantX = c.column == 0 ? box.x : (c.column == 1 ? box.Center().x : box.XMax());
    EXPECT_NEAR(x, wantX, slack);
    // Capitals reach near the ascender line; nothing in "Wave 3" descends, so the
    // ink sits a little above the line's bottom.
    const float y = c.row == 0 ? a.maxY : (c.row == 1 ? (a.minY + a.maxY) / 2 : a.minY);
    // Upper text has its top near 295, centred text its middle near 200, and lower text its bottom
    // near 105, because the box spans y 100 to 300.
    const float wantY = c.row == 0 ? box.YMax() - 5 : (c.row == 1 ? box.Center().y : box.y + 5);
    EXPECT_NEAR(y, wantY, 3) << "ink from " << a.minY << " to " << a.maxY;
    EXPECT_EQ(overlay.Batches().back().texture, TextureHandle{1}) << "the glyph atlas";
  }
}

// The renderer's lists follow the world's frames: an item belongs to the frame it
// is queued in (between frames, to the next one), and the first item of a new
// frame drops the old ones.
TEST(RenderOverlayFrames, ItemsLastOneFrame) {
  World world;
  // Rectangles need no glyphs, so the fonts can be null here; the world is what ties items to
  // frames.
  Overlay2D list{nullptr, &world};
  list.FillRect({0, 0, 5, 5}, Color::Red());
  world.Step(1.0f / 60);
  EXPECT_EQ(list.Vertices().size(), 6u) << "queued before the frame, kept through it";
  list.FillRect({0, 0, 5, 5}, Color::Red());
  list.FillRect({0, 0, 5, 5}, Color::Red());
  // The first new rectangle drops the old 6 vertices and the second must add to it: 12, where
  // keeping the old ones would give 18 and clearing on every call 6.
  EXPECT_EQ(list.Vertices().size(), 12u) << "the previous frame's were dropped";
}

TEST(RenderOverlayHeadless, RecordsNothingButStillMeasures) {
  World world;
  Renderer& r = world.GetModule<Renderer>();
  EXPECT_FALSE(r.IsDrawing());
  r.Overlay().FillRect({0, 0, 10, 10}, Color::White());
  r.Overlay().Text("Score", Vector2{10, 10}, TextStyle{});
  r.WorldLines().Line({0, 0, 0}, {1, 0, 0}, 0.1f, Color::White());
  EXPECT_TRUE(r.Overlay().Vertices().empty());
  EXPECT_TRUE(r.WorldLines().Empty());
  // Measuring must keep working with no window, so layout code that depends on text sizes gets
  // real values in headless runs.
  EXPECT_GT(r.MeasureText("Score", TextStyle{}).x, 0);
  world.RunFrames(2);  // Render with no window does nothing, harmlessly
  LogCapture log;
  EXPECT_FALSE(r.Screenshot("shot.png"));
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Renderer: no screenshot without a window"), 1);
}

TEST(RenderOverlayFonts, AMissingFontIsReportedOnceAndTextSkipped) {
  const std::string missing = "/nonexistent/font.ttf";
  // Only the regular font is missing. The default style is the one that asks for it, so the
  // readable bold font does not help.
  FontAtlas fonts{missing, kBold};
  Overlay2D overlay{&fonts, nullptr};
  LogCapture log;
  overlay.Text("Score", Vector2{0, 0}, TextStyle{});
  overlay.FillRect({0, 0, 4, 4}, Color::White());
  EXPECT_EQ(overlay.MeasureText("Score", TextStyle{}), (Vector2{0, 0}));
  EXPECT_EQ(overlay.Vertices().size(), 6u) << "only the rectangle";
  // Both Text and MeasureText needed the font, yet just one error is logged, so text drawn every
  // frame cannot flood the log.
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "cannot read the font '/nonexistent/font.ttf'"), 1);
}

}  // namespace
