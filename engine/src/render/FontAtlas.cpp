/*
 * Rasterises glyphs on demand and packs them into one shared coverage image, caching their
 * measurements per face and baked size. Ready must have returned true before Glyph, Metrics or
 * Kerning is called, because they use the faces without checking them. Glyph finds or creates the
 * size's cache, then on first request rasterises, reserves space and widens the dirty row range.
 * That range is a single span, which grows until ClearDirty resets it.
 */
#include "render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int kBakedSizes[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
constexpr int kPadding = 1;  // clear texels between glyphs so that filtering never bleeds
FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
}  // namespace

FontAtlas::FontAtlas(const std::string& regularPath, const std::string& boldPath)
    : paths_{&regularPath, &boldPath} {}

// Faces go before the library, because FT_Done_FreeType frees the faces it still owns. Null checks
// cover a Ready that never ran or stopped halfway.
FontAtlas::~FontAtlas() {
  for (void* f : faces_)
    if (f) FT_Done_Face(Face(f));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Relies on kBakedSizes being in ascending order. The 0.01 absorbs rounding in computed sizes:
// 12.005 still gives 12, while 12.5 gives 14 and 200 gives 128.
int FontAtlas::BakedSize(float size) {
  for (int s : kBakedSizes)
    if (float(s) + 0.01f >= size) return s;
  return kBakedSizes[std::size(kBakedSizes) - 1];
}

bool FontAtlas::Ready() {
  if (tried_) return ready_;
  // Set before any work, so a failure is final for this atlas: later calls return false without
  // touching the files or logging again.
  tried_ = true;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("Renderer: FreeType could not start; text will not be drawn.");
    return false;
  }
  library_ = lib;
  for (int i = 0; i < 2; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, paths_[i]->c_str(), 0, &face) != 0) {
      Log::Error("Renderer: cannot read the font '" + *paths_[i] +
                 "'; text will not be drawn. Install fonts-dejavu-core or set RenderSettings::" +
                 (i == 0 ? "fontPath" : "boldFontPath") + ".");
      return false;
    }
    faces_[i] = face;
    kerning_[i] = FT_HAS_KERNING(face);
  }
  ready_ = true;
  return true;
}

void FontAtlas::SelectSize(bool bold, int baked) {
  const int i = bold ? 1 : 0;
  // A FreeType face has one active size at a time, so this remembers which one is set and skips
  // needless changes.
  if (selected_[i] == baked) return;
  FT_Set_Pixel_Sizes(Face(faces_[i]), 0, FT_UInt(baked));
  selected_[i] = baked;
}

FontAtlas::SizeCache& FontAtlas::Cache(bool bold, int baked) {
  for (auto& c : caches_)
    if (c->bold == bold && c->baked == baked) return *c;
  // Each cache is allocated separately so that references handed out by Cache, Metrics and Glyph
  // stay valid when the vector grows.
  auto c = std::make_unique<SizeCache>();
  c->bold = bold;
  c->baked = baked;
  SelectSize(bold, baked);
  const FT_Size_Metrics& m = Face(faces_[bold ? 1 : 0])->size->metrics;
  // FreeType gives these in 1/64 pixel, so 832 means 13 pixels.
  c->metrics = {float(m.ascender) / 64.0f, float(m.descender) / 64.0f, float(m.height) / 64.0f};
  caches_.push_back(std::move(c));
  return *caches_.back();
}

const FontMetrics& FontAtlas::Metrics(bool bold, int baked) { return Cache(bold, baked).metrics; }

const GlyphInfo& FontAtlas::Glyph(bool bold, int baked, char32_t cp) {
  SizeCache& c = Cache(bold, baked);
  GlyphInfo* g;
  if (cp < 128) {
    g = &c.ascii[cp];
  } else {
    // A new character gets a default entry here, whose false loaded flag triggers Rasterize below.
    g = &c.other[cp];
  }
  if (!g->loaded) Rasterize(c, cp, *g);
  return *g;
}

float FontAtlas::Kerning(bool bold, int baked, const GlyphInfo& left, const GlyphInfo& right) {
  const int i = bold ? 1 : 0;
  // Index 0 is the font's missing-glyph shape, which has no meaningful kerning.
  if (!kerning_[i] || left.index == 0 || right.index == 0) return 0;
  FT_Vector k{0, 0};
  FT_Face face = Face(faces_[i]);
  if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &k) != 0) return 0;
  // Unscaled kerning is in font units, so the result doesn't depend on the selected size: -100
  // units at 32 pixels with 2048 units per em is -1.5625 pixels.
  return float(k.x) * float(baked) / float(face->units_per_EM);
}

// Packs left to right along a shelf as tall as its tallest glyph, then starts another above it. At
// shelfX_ 2040 a width of 10 needs 2051 texels, over 2048, so it wraps. Space is never reclaimed.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
  if (shelfX_ + width + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = kPadding;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kAtlasSize || width + 2 * kPadding > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void FontAtlas::Rasterize(SizeCache& c, char32_t cp, GlyphInfo& g) {
  // Marked first so that a glyph that fails to load or fit is not tried again on every request; it
  // just stays undrawable.
  g.loaded = true;
  const int i = c.bold ? 1 : 0;
  FT_Face face = Face(faces_[i]);
  SelectSize(c.bold, c.baked);
  g.index = FT_Get_Char_Index(face, FT_ULong(cp));
  if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) return;
  const FT_GlyphSlot slot = face->glyph;
  // Stored before the empty-bitmap return, so a space still moves the pen.
  g.advance = float(slot->advance.x) / 64.0f;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.width == 0 || bm.rows == 0) return;
  int x = 0, y = 0;
  if (!Place(int(bm.width), int(bm.rows), x, y)) {
    if (!fullWarned_) {
      Log::Warning("Renderer: the glyph atlas is full; some characters will not be drawn. Use fewer font sizes.");
      fullWarned_ = true;
    }
    return;
  }
  if (pixels_.empty()) pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  // FreeType's rows run down from the top; the atlas's run up from the bottom.
  for (unsigned r = 0; r < bm.rows; ++r) {
    const unsigned char* src = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
    // For a 10-row glyph at y 5, source row 0 lands on atlas row 14 and row 9 on row 5.
    uint8_t* dst = &pixels_[size_t(y + int(bm.rows) - 1 - int(r)) * kAtlasSize + size_t(x)];
    std::copy(src, src + bm.width, dst);
  }
  g.drawable = true;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  const float inv = 1.0f / float(kAtlasSize);
  g.u0 = float(x) * inv;
  g.v0 = float(y) * inv;
  g.u1 = float(x + g.width) * inv;
  g.v1 = float(y + g.height) * inv;
  // The end row is exclusive, and the range takes in the padding so the clear border is copied
  // along with the glyph.
  const int begin = std::max(0, y - kPadding), end = std::min(kAtlasSize, y + g.height + kPadding);
  if (!Dirty()) {
    dirtyBegin_ = begin;
    dirtyEnd_ = end;
  } else {
    dirtyBegin_ = std::min(dirtyBegin_, begin);
    dirtyEnd_ = std::max(dirtyEnd_, end);
  }
}

void FontAtlas::MarkAllDirty() {
  if (pixels_.empty()) return;
  dirtyBegin_ = 0;
  // Rows above the current shelf have never been written, so they are left out.
  dirtyEnd_ = std::min(kAtlasSize, shelfY_ + shelfHeight_ + kPadding);
}

}  // namespace Engine
