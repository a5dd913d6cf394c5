/*
 * Answers what height the ground has and which surface layer covers it, from a grid of heights and
 * a grid of per-layer weights. Validate brings the settings into range and sizes both arrays to
 * match. The samplers check their bounds again and return 0 when the data does not fit. A layer
 * lookup goes from world point to cell, then picks the heaviest weight there. Enabled terrains sit
 * in one shared list, which Active searches for the current world.
 */
#include "engine/physics/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// Live terrains, in the order they went live (process-wide; filtered by world).
std::vector<Terrain*>& LiveTerrains() {
  static std::vector<Terrain*> list;
  return list;
}
}  // namespace

void Terrain::OnEnable() { LiveTerrains().push_back(this); }
void Terrain::OnDisable() { std::erase(LiveTerrains(), this); }

Terrain* Terrain::Active() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  auto& list = LiveTerrains();
  // Searched from the back, so the terrain enabled last wins, and the one before it takes over
  // when it is disabled.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (&(*it)->GetWorld() == w) return *it;
  return nullptr;
}

void Terrain::Validate() {
  const int res = std::clamp(heightmapResolution, 2, 4097);
  if (res != heightmapResolution)
    Log::Warning("Terrain: '" + GetNode().name + "' has heightmapResolution " +
                 std::to_string(heightmapResolution) + "; it must lie in 2..4097 (set to " + std::to_string(res) +
                 ").");
  heightmapResolution = res;
  heights.resize(size_t(res) * size_t(res), 0.0f);
  alphamapWidth = std::max(1, alphamapWidth);
  alphamapHeight = std::max(1, alphamapHeight);
  layerCount = std::max(1, layerCount);
  const size_t weights = size_t(alphamapWidth) * size_t(alphamapHeight) * size_t(layerCount);
  const size_t had = alphamaps.size();
  alphamaps.resize(weights, 0.0f);
  // Only added weights are filled, giving layer 0 full cover: with 3 layers, indices 0, 3 and 6
  // get 1.
  for (size_t i = had; i < weights; ++i) alphamaps[i] = i % size_t(layerCount) == 0 ? 1.0f : 0.0f;
  layerTextures.resize(size_t(layerCount), 0);
  size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

float Terrain::SampleHeight(Vector3 worldPoint) const {
  const int res = heightmapResolution;
  if (res < 2 || heights.size() != size_t(res) * size_t(res) || size.x <= 0 || size.z <= 0) return 0;
  const Vector3 local = GetNode().InverseTransformPoint(worldPoint);
  const float u = Clamp(local.x / size.x, 0.0f, 1.0f) * float(res - 1);
  const float v = Clamp(local.z / size.z, 0.0f, 1.0f) * float(res - 1);
  // Stopping at res - 2 keeps the +1 neighbours inside the grid. With res 5, the far edge has u =
  // 4, so x0 = 3 and fx = 1.
  const int x0 = std::min(int(u), res - 2), z0 = std::min(int(v), res - 2);
  const float fx = u - float(x0), fz = v - float(z0);
  auto h = [&](int x, int z) { return heights[size_t(z) * size_t(res) + size_t(x)]; };
  const float top = LerpUnclamped(h(x0, z0), h(x0 + 1, z0), fx);
  const float bottom = LerpUnclamped(h(x0, z0 + 1), h(x0 + 1, z0 + 1), fx);
  // Stored heights are fractions of size.y, and the result is measured from the terrain's base:
  // the node's own height is not added.
  return LerpUnclamped(top, bottom, fz) * size.y;
}

float Terrain::AlphaWeight(int x, int z, int layer) const {
  if (x < 0 || z < 0 || layer < 0 || x >= alphamapWidth || z >= alphamapHeight || layer >= layerCount) return 0;
  // A cell's layers lie side by side: with width 4 and 2 layers, x 1, z 2, layer 1 is (2 * 4 + 1)
  // * 2 + 1 = 19.
  const size_t i = (size_t(z) * size_t(alphamapWidth) + size_t(x)) * size_t(layerCount) + size_t(layer);
  return i < alphamaps.size() ? alphamaps[i] : 0.0f;
}

void Terrain::AlphaCellAt(Vector3 worldPoint, int& x, int& z) const {
  const Vector3 origin = GetNode().Position();
  auto cell = [](float offset, float extent, int cells) {
    if (extent <= 0) return 0;
    // Points outside take the nearest edge cell: at offset 100 of 100 with 4 cells, 4 becomes 3.
    return std::clamp(static_cast<int>(offset / extent * float(cells)), 0, cells - 1);
  };
  x = cell(worldPoint.x - origin.x, size.x, alphamapWidth);
  z = cell(worldPoint.z - origin.z, size.z, alphamapHeight);
}

int Terrain::DominantLayerAt(Vector3 worldPoint) const {
  int x, z;
  AlphaCellAt(worldPoint, x, z);
  int best = 0;
  float bestWeight = 0;
  for (int l = 0; l < layerCount; ++l)
    if (const float w = AlphaWeight(x, z, l); w > bestWeight) {
      best = l;
      bestWeight = w;
    }
  return best;
}

}  // namespace Engine
