#pragma once
// Glyphs rasterised by FreeType on first use into one 8-bit coverage atlas, for a
// few pixel sizes of the regular and the bold face. The atlas lives in memory
// here; the renderer copies the rows that changed to its GL texture. Works with
// no GL at all (text measuring headless).
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

struct GlyphInfo {
  bool loaded = false;
  bool drawable = false;  // has pixels in the atlas (a space has none)
  unsigned index = 0;     // FreeType glyph index, for kerning
  float advance = 0;      // pixels at the baked size
  int left = 0, top = 0;  // bitmap offset from the pen, y up
  int width = 0, height = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v up
};

struct FontMetrics {
  float ascender = 0;   // above the baseline, pixels
  float descender = 0;  // below it (negative)
  float lineHeight = 0; // baseline to baseline
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 2048;

  /// The paths are read on first use (so settings may change until then) and
  /// must outlive the atlas.
  FontAtlas(const std::string& regularPath, const std::string& boldPath);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// The baked size used for a requested one: the smallest of a fixed set at or
  /// above it (the largest for bigger requests).
  static int BakedSize(float size);

  /// Loads the faces on first call. False (logged once) when a font cannot be read.
  bool Ready();
  const GlyphInfo& Glyph(bool bold, int baked, char32_t codepoint);
  const FontMetrics& Metrics(bool bold, int baked);
  /// Extra advance between two glyphs, pixels at the baked size.
  float Kerning(bool bold, int baked, const GlyphInfo& left, const GlyphInfo& right);

  /// Rows from the bottom (v = row / kAtlasSize); empty until a glyph is drawn.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool Dirty() const { return dirtyEnd_ > dirtyBegin_; }
  int DirtyBegin() const { return dirtyBegin_; }
  int DirtyEnd() const { return dirtyEnd_; }
  void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }
  /// Marks everything drawn so far as changed (a new GL texture needs it all).
  void MarkAllDirty();

 private:
  struct SizeCache {
    bool bold;
    int baked;
    FontMetrics metrics;
    std::array<GlyphInfo, 128> ascii;
    std::unordered_map<char32_t, GlyphInfo> other;
  };
  SizeCache& Cache(bool bold, int baked);
  void Rasterize(SizeCache& cache, char32_t codepoint, GlyphInfo& out);
  bool Place(int width, int height, int& x, int& y);
  void SelectSize(bool bold, int baked);

  const std::string* paths_[2];
  void* library_ = nullptr;       // FT_Library
  void* faces_[2] = {nullptr, nullptr};  // FT_Face
  int selected_[2] = {0, 0};
  bool tried_ = false, ready_ = false, kerning_[2] = {false, false};
  std::vector<std::unique_ptr<SizeCache>> caches_;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;
  bool fullWarned_ = false;
};

}  // namespace Engine
