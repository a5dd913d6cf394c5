/*
 * Maps layer indices to names and back through one table, and builds masks from lists of names; a
 * failed lookup gives an empty name or -1.
 */
#include "engine/physics/Layers.h"

namespace Engine::Layers {
namespace {
// Index -> name. Empty slots are free for scenes that never name them.
constexpr std::array<std::string_view, Count> kNames = [] {
  std::array<std::string_view, Count> n{};
  n[Default] = "Default";
  n[IgnoreQueries] = "IgnoreQueries";
  n[UI] = "UI";
  n[Player] = "Player";
  n[EnemyDamagable] = "EnemyDamagable";
  n[Vehicle] = "Vehicle";
  return n;
}();
}  // namespace

std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < Count ? kNames[static_cast<size_t>(layer)] : std::string_view{};
}

int NameToLayer(std::string_view name) {
  // Free slots hold empty names, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return i;
  return -1;
}

LayerMask MaskOf(std::initializer_list<std::string_view> names) {
  LayerMask m = LayerMask::None();
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    // Unknown names are dropped without notice.
    if (l >= 0) m = m | LayerMask::Of(l);
  }
  return m;
}

}  // namespace Engine::Layers
