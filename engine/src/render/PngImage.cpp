/*
 * Moves 8-bit RGBA pixels between memory and PNG files through libpng's simplified API. Reading
 * and writing both report failure by returning false with a message in `error`, and a failed read
 * leaves the caller's image untouched.
 */
#include "engine/render/PngImage.h"

#include <png.h>

#include <cstring>

namespace Engine {

Color RgbaImage::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Widening before multiplying keeps large images from overflowing int. In a 4-wide image, pixel
  // (1, 2) is number 9 and starts at byte 36.
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    error = "cannot read '" + path + "': " + img.message;
    return false;
  }
  // Must come before PNG_IMAGE_SIZE, which works out the buffer size from the format; libpng
  // converts other colour types to it.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    error = "cannot decode '" + path + "': " + img.message;
    png_image_free(&img);
    return false;
  }
  out.width = int(img.width);
  out.height = int(img.height);
  out.rgba = std::move(pixels);
  return true;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error, bool keepAlpha) {
  // A buffer longer than needed passes; the surplus is ignored.
  if (image.Empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    error = "the image is empty or smaller than its size says";
    return false;
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(image.width);
  img.height = png_uint_32(image.height);
  std::vector<uint8_t> rgb;
  const void* data = image.rgba.data();
  if (keepAlpha) {
    img.format = PNG_FORMAT_RGBA;
  } else {
    img.format = PNG_FORMAT_RGB;
    rgb.resize(size_t(image.width) * size_t(image.height) * 3);
    // Drops alpha without blending: (200, 100, 50, 0) is stored as (200, 100, 50).
    for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i)
      std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    data = rgb.data();
  }
  // A row stride of 0 means tightly packed rows.
  if (!png_image_write_to_file(&img, path.c_str(), 0, data, 0, nullptr)) {
    error = "cannot write '" + path + "': " + img.message;
    return false;
  }
  return true;
}

}  // namespace Engine
