#pragma once
// PNG files in and out (libpng), for screenshots and textures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

/// 8-bit RGBA pixels, rows from the top of the picture down, as image files store them.
/// (Not named Image: that is the UI widget, and two types of one name would share
/// one destructor symbol.)
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel at column x, row y counted from the top (0..1 channels).
  Color PixelAt(int x, int y) const;
};

/// Reads any PNG into RGBA. False, with the reason in `error`, when it cannot.
bool ReadPng(const std::string& path, RgbaImage& out, std::string& error);
/// Writes an RGB PNG (the alpha is dropped: screenshots are opaque) or, with
/// keepAlpha, an RGBA one. False, with the reason, when it cannot.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error, bool keepAlpha = false);

}  // namespace Engine
