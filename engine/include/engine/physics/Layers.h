#pragma once
// The 32 physics layers: the table of their names, and the matrix of which
// layers collide. A node's layer is `Node::layer` (an index 0..31); queries
// take a LayerMask of the layers they may hit.
//
// Bullet behind it: the physics world applies the matrix in a broadphase pair
// filter (btOverlapFilterCallback), so pairs that may not collide never reach
// the narrowphase; each object's layer bit rides in its collision filter group,
// which queries test against their mask.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/math/LayerMask.h"

namespace Engine {

namespace Layers {

inline constexpr int Count = 32;

// Fixed indices. Scenes and gameplay code look layers up by name; these
// constants are for engine code and tests.
inline constexpr int Default = 0;
/// Trigger volumes and helpers that ray, line and sphere casts skip unless a
/// caller's mask names this layer (it is left out of DefaultQueryMask()).
inline constexpr int IgnoreQueries = 2;
inline constexpr int UI = 5;
inline constexpr int Player = 8;
inline constexpr int EnemyDamagable = 9;
inline constexpr int Vehicle = 10;

/// The layer's name, or "" for an unnamed or out-of-range index.
std::string_view LayerToName(int layer);
/// The index of the named layer, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
/// A mask of the named layers; unknown names are skipped.
LayerMask MaskOf(std::initializer_list<std::string_view> names);
/// Every layer except IgnoreQueries: what casts hit when not told otherwise.
inline constexpr LayerMask DefaultQueryMask() { return ~LayerMask::Of(IgnoreQueries); }

}  // namespace Layers

/// Which pairs of layers collide (bodies, controllers and triggers). Symmetric;
/// every pair collides until told otherwise. Queries ignore it: they use the
/// mask they are given.
class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

  bool Collides(int a, int b) const { return Valid(a) && Valid(b) && ((rows_[static_cast<size_t>(a)] >> b) & 1u); }
  void Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    Apply(a, b, collide);
    Apply(b, a, collide);
  }
  /// The layers that `layer` collides with.
  LayerMask Row(int layer) const {
    return Valid(layer) ? LayerMask(rows_[static_cast<size_t>(layer)]) : LayerMask::None();
  }
  bool operator==(const LayerCollisionMatrix&) const = default;

 private:
  static constexpr bool Valid(int l) { return l >= 0 && l < Layers::Count; }
  void Apply(int a, int b, bool on) {
    uint32_t& row = rows_[static_cast<size_t>(a)];
    row = on ? (row | (1u << b)) : (row & ~(1u << b));
  }
  std::array<uint32_t, Layers::Count> rows_;
};

}  // namespace Engine
