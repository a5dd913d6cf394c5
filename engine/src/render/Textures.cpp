#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/SurfaceTexture.h"

namespace Engine {

namespace {

// A 32-bit integer mix: the same lattice values on every machine, with no state.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

float Hash01(uint32_t x, uint32_t y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffffffu) / float(0xffffff); }

// Value noise on a lattice of `period` cells across the tile, wrapped at its edge so
// the texture repeats without a seam. u, v in 0..1 across the tile.
float TiledNoise(float u, float v, int period, uint32_t seed) {
  const float x = u * float(period), y = v * float(period);
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    const int wi = ((i % period) + period) % period, wj = ((j % period) + period) % period;
    return Hash01(uint32_t(wi), uint32_t(wj), seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Octaves of tiled noise from `period` cells upward, in 0..1.
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += TiledNoise(u, v, period << o, seed + uint32_t(o) * 101u) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

struct Rgb {
  float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

Rgb Grass(float u, float v, int x, int y) {
  const float patches = Fbm(u, v, 4, 4, 11);
  const Rgb lush{0.26f, 0.44f, 0.16f}, dry{0.45f, 0.48f, 0.22f};
  Rgb c = Mix(lush, dry, Clamp01((patches - 0.35f) * 2.2f));
  // Single blades: a speckle of lighter and darker texels.
  const float blade = Hash01(uint32_t(x), uint32_t(y), 12);
  return Scale(c, 0.82f + 0.36f * blade * blade);
}

Rgb Dirt(float u, float v, int x, int y) {
  const float n = Fbm(u, v, 4, 5, 21);
  Rgb c = Mix(Rgb{0.30f, 0.22f, 0.15f}, Rgb{0.50f, 0.39f, 0.27f}, n);
  // Pebbles: a few bright cells of a coarse lattice.
  const float pebble = TiledNoise(u, v, 32, 22);
  if (pebble > 0.86f) c = Mix(c, Rgb{0.58f, 0.54f, 0.48f}, (pebble - 0.86f) * 6);
  return Scale(c, 0.92f + 0.16f * Hash01(uint32_t(x), uint32_t(y), 23));
}

Rgb Rock(float u, float v, int x, int y) {
  const float n = Fbm(u, v, 4, 5, 31);
  // Cracks where a second noise crosses its middle.
  const float ridge = std::fabs(Fbm(u, v, 4, 3, 32) - 0.5f);
  Rgb c = Mix(Rgb{0.34f, 0.33f, 0.32f}, Rgb{0.60f, 0.58f, 0.55f}, n);
  if (ridge < 0.03f) c = Scale(c, 0.55f + ridge * 15);
  return Scale(c, 0.94f + 0.12f * Hash01(uint32_t(x), uint32_t(y), 33));
}

Rgb Sand(float u, float v, int x, int y) {
  const float n = Fbm(u, v, 4, 3, 41);
  // Wind ripples, bent by the noise; a whole number of them across the tile.
  const float ripple = 0.5f + 0.5f * std::sin((v * 8 + n * 0.8f) * 2 * Pi);
  Rgb c = Mix(Rgb{0.70f, 0.62f, 0.44f}, Rgb{0.82f, 0.75f, 0.56f}, 0.6f * n + 0.4f * ripple);
  return Scale(c, 0.93f + 0.14f * Hash01(uint32_t(x), uint32_t(y), 42));
}

Rgb Concrete(float u, float v, int x, int y, int size) {
  const float n = Fbm(u, v, 4, 5, 51);
  Rgb c = Mix(Rgb{0.52f, 0.52f, 0.50f}, Rgb{0.70f, 0.69f, 0.66f}, n);
  c = Scale(c, 0.94f + 0.12f * Hash01(uint32_t(x), uint32_t(y), 52));
  // Casting seams: one across each half of the tile.
  const int seam = size / 2;
  if (x % seam == 0 || y % seam == 0) c = Scale(c, 0.72f);
  return c;
}

Rgb Brick(float u, float v, int x, int y, int size) {
  // Eight courses of four bricks; every other course moved by half a brick.
  const int courseHeight = size / 8, brickWidth = size / 4;
  const int course = y / courseHeight;
  const int shifted = x + (course % 2) * brickWidth / 2;
  const int brick = (shifted / brickWidth) % 4;
  const int inX = shifted % brickWidth, inY = y % courseHeight;
  const int mortar = std::max(1, size / 64);
  if (inX < mortar || inY < mortar) return Scale(Rgb{0.66f, 0.64f, 0.60f}, 0.9f + 0.1f * Fbm(u, v, 16, 2, 61));
  const float tone = Hash01(uint32_t(brick), uint32_t(course), 62);
  Rgb c = Mix(Rgb{0.50f, 0.20f, 0.13f}, Rgb{0.66f, 0.32f, 0.20f}, tone);
  return Scale(c, 0.86f + 0.2f * Fbm(u, v, 8, 3, 63) + 0.06f * Hash01(uint32_t(x), uint32_t(y), 64));
}

Rgb Wood(float u, float v, int x, int y, int size) {
  // Four planks across u, the grain running along v.
  const int plankWidth = size / 4;
  const int plank = x / plankWidth;
  if (x % plankWidth == 0) return {0.16f, 0.10f, 0.06f};
  const float warp = Fbm(u, v, 2, 3, 71 + uint32_t(plank));
  const float grain = 0.5f + 0.5f * std::sin((u * 24 + warp * 3) * 2 * Pi);
  const float tone = Hash01(uint32_t(plank), 0, 72);
  Rgb c = Mix(Rgb{0.42f, 0.27f, 0.14f}, Rgb{0.58f, 0.40f, 0.22f}, 0.4f * tone + 0.6f * grain);
  return Scale(c, 0.94f + 0.1f * Hash01(uint32_t(x), uint32_t(y), 73));
}

Rgb Metal(float u, float v, int x, int y, int size) {
  // Brushed: each row of texels a little lighter or darker, over soft blotches;
  // then panels with rivets at their corners.
  const float streak = Hash01(0, uint32_t(y), 81) * 0.4f + TiledNoise(u, v, 8, 82) * 0.6f;
  Rgb c = Mix(Rgb{0.46f, 0.48f, 0.50f}, Rgb{0.62f, 0.64f, 0.66f}, streak);
  const int panel = size / 2;
  const int px = x % panel, py = y % panel;
  if (px == 0 || py == 0) return Scale(c, 0.6f);
  const int inset = size / 16;
  const int dx = std::min(px - inset, panel - inset - px), dy = std::min(py - inset, panel - inset - py);
  if (std::abs(dx) <= 1 && std::abs(dy) <= 1) c = Scale(c, 1.25f);
  return Scale(c, 0.96f + 0.06f * Hash01(uint32_t(x), uint32_t(y), 83));
}

}  // namespace

const char* SurfaceTextureName(SurfaceTexture kind) {
  switch (kind) {
    case SurfaceTexture::None: return "none";
    case SurfaceTexture::Grass: return "grass";
    case SurfaceTexture::Dirt: return "dirt";
    case SurfaceTexture::Rock: return "rock";
    case SurfaceTexture::Sand: return "sand";
    case SurfaceTexture::Concrete: return "concrete";
    case SurfaceTexture::Brick: return "brick";
    case SurfaceTexture::Wood: return "wood";
    case SurfaceTexture::Metal: return "metal";
  }
  return "unknown";
}

std::vector<uint8_t> GenerateSurfaceTexture(SurfaceTexture kind, int size) {
  if (kind == SurfaceTexture::None || static_cast<int>(kind) >= kSurfaceTextureCount) return {};
  int s = 8;
  while (s * 2 <= size) s *= 2;
  size = s;
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
      Rgb c{};
      switch (kind) {
        case SurfaceTexture::Grass: c = Grass(u, v, x, y); break;
        case SurfaceTexture::Dirt: c = Dirt(u, v, x, y); break;
        case SurfaceTexture::Rock: c = Rock(u, v, x, y); break;
        case SurfaceTexture::Sand: c = Sand(u, v, x, y); break;
        case SurfaceTexture::Concrete: c = Concrete(u, v, x, y, size); break;
        case SurfaceTexture::Brick: c = Brick(u, v, x, y, size); break;
        case SurfaceTexture::Wood: c = Wood(u, v, x, y, size); break;
        case SurfaceTexture::Metal: c = Metal(u, v, x, y, size); break;
        case SurfaceTexture::None: break;
      }
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = uint8_t(Clamp01(c.r) * 255.0f + 0.5f);
      p[1] = uint8_t(Clamp01(c.g) * 255.0f + 0.5f);
      p[2] = uint8_t(Clamp01(c.b) * 255.0f + 0.5f);
    }
  return px;
}

}  // namespace Engine
