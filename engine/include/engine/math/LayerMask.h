/*
 * Wraps a 32-bit word so that layer sets combine with bitwise operators: ~Of(3) holds every layer
 * but 3.
 */
#pragma once
#include <cstdint>

namespace Engine {

/// A set of the 32 physics layers, one bit per layer index.
struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t b) : bits(b) {}
  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  // Needs layer in 0..31; shifting by any other amount is undefined.
  static constexpr LayerMask Of(int layer) { return LayerMask(1u << layer); }

  // The range tests run first to keep the shift defined, so an outside index gives false. With
  // bits = 6, layer 2 yields 1.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits & o.bits); }
  constexpr LayerMask operator~() const { return LayerMask(~bits); }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Engine
