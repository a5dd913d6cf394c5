#pragma once
#include <cstdint>

namespace Engine {

/// A texture the Renderer made (Renderer::CreateTexture / LoadTexture). A plain
/// number: copying it copies the name, not the pixels. The empty handle means
/// "no texture": shapes are drawn in their plain colour.
struct TextureHandle {
  uint32_t id = 0;

  /// No texture: plain colour.
  static constexpr TextureHandle None() { return {0}; }
  /// A white dot that fades to clear at its rim: the usual particle.
  static constexpr TextureHandle SoftDot() { return {2}; }

  constexpr bool IsNone() const { return id == 0; }
  constexpr bool operator==(const TextureHandle&) const = default;
};

}  // namespace Engine
