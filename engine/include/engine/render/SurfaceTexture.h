#pragma once
// The surfaces the renderer can paint meshes with: small tiling textures made in
// code (no image files), the same bytes on every run and every machine, so a
// screenshot of a scene is repeatable and the game ships no art for them.
#include <cstdint>
#include <vector>

namespace Engine {

/// A material's picture. None draws the plain colour.
enum class SurfaceTexture : uint8_t { None, Grass, Dirt, Rock, Sand, Concrete, Brick, Wood, Metal };
inline constexpr int kSurfaceTextureCount = 9;  // None included
/// Texels per side of every generated surface.
inline constexpr int kSurfaceTextureSize = 128;

/// The name used in logs and field listings ("grass", "brick", ...).
const char* SurfaceTextureName(SurfaceTexture kind);

/// RGBA pixels of `kind`, `size` x `size` (a power of two, at least 8; other sizes
/// are rounded down to one), rows from the top, tiling seamlessly in both
/// directions. Deterministic: integer hashing only, no clock, no global random
/// state. Empty for None. Costs a few milliseconds at the default size: made
/// once, when the renderer gets its window.
std::vector<uint8_t> GenerateSurfaceTexture(SurfaceTexture kind, int size = kSurfaceTextureSize);

}  // namespace Engine
