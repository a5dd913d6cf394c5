/*
 * Samples a height function and a paint function over world x and z and turns them into ground
 * that can be drawn, collided with and queried. BuildTerrain fills one height grid in metres, then
 * hands it to the Terrain as fractions of its full height and to the mesh unchanged, so both share
 * the same samples. Paint is evaluated twice: per vertex for the drawn colours and per splat cell
 * for the layer maps. GroundHeight reads the finished rig.
 */
#include "game/scenes/TerrainRig.h"

#include <algorithm>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Brakka::Scenes {

using namespace Engine;

namespace {

// Weights summing to one; nothing painted falls back to the first layer.
void Normalise(std::vector<float>& w) {
  float sum = 0;
  // Negative weights count as zero before the sum: {3, -1, 1} becomes {0.75, 0, 0.25}.
  for (float& x : w) sum += (x = std::max(0.0f, x));
  if (sum <= 0) {
    std::fill(w.begin(), w.end(), 0.0f);
    w[0] = 1;
    return;
  }
  for (float& x : w) x /= sum;
}

}  // namespace

TerrainRig BuildTerrain(Scene& scene, const TerrainOptions& o) {
  TerrainRig rig;
  Node& node = scene.CreateNode("Terrain");
  node.SetPosition(o.corner);
  rig.node = &node;
  // Two samples per side keep the division by res - 1 valid, and at least one layer keeps w[0]
  // valid in Normalise.
  const int res = std::max(2, o.heightmapResolution);
  const int layers = std::max<int>(1, static_cast<int>(o.layerColors.size()));
  const int cells = std::max(1, o.alphamapSize);
  const float sx = o.size.x / float(res - 1), sz = o.size.z / float(res - 1);

  std::vector<float> metres(size_t(res) * size_t(res), 0.0f);
  std::vector<Color> colors(metres.size());
  std::vector<float> w(static_cast<size_t>(layers), 0.0f);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x) {
      const float wx = o.corner.x + float(x) * sx, wz = o.corner.z + float(z) * sz;
      const size_t i = size_t(z) * size_t(res) + size_t(x);
      metres[i] = o.height ? Clamp(o.height(wx, wz), 0.0f, o.size.y) : 0.0f;
      // The scratch vector is shared by all samples, so it is cleared for a paint function that
      // sets only some entries.
      std::fill(w.begin(), w.end(), 0.0f);
      if (o.paint) o.paint(wx, wz, w);
      Normalise(w);
      Color c{0, 0, 0, 1};
      for (int l = 0; l < layers; ++l) {
        const Color& lc = o.layerColors.empty() ? Color::White() : o.layerColors[size_t(l)];
        c.r += lc.r * w[size_t(l)];
        c.g += lc.g * w[size_t(l)];
        c.b += lc.b * w[size_t(l)];
      }
      colors[i] = c;
    }

  rig.terrain = &node.AddComponent<Terrain>([&](Terrain& t) {
    t.size = o.size;
    t.heightmapResolution = res;
    t.heights.resize(metres.size());
    // Heights are stored as fractions: 10 m under a size.y of 40 gives 0.25. A size.y of zero
    // gives flat ground instead of a division by zero.
    for (size_t i = 0; i < metres.size(); ++i) t.heights[i] = o.size.y > 0 ? metres[i] / o.size.y : 0.0f;
    t.alphamapWidth = t.alphamapHeight = cells;
    t.layerCount = layers;
    t.alphamaps.assign(size_t(cells) * size_t(cells) * size_t(layers), 0.0f);
    for (int z = 0; z < cells; ++z)
      for (int x = 0; x < cells; ++x) {
        // Splat weights are taken at cell centres, not corners: by default cells are 320 / 64 = 5
        // m wide, so the first lies at -157.5.
        const float wx = o.corner.x + (float(x) + 0.5f) * o.size.x / float(cells);
        const float wz = o.corner.z + (float(z) + 0.5f) * o.size.z / float(cells);
        std::fill(w.begin(), w.end(), 0.0f);
        if (o.paint) o.paint(wx, wz, w);
        Normalise(w);
        for (int l = 0; l < layers; ++l)
          t.alphamaps[(size_t(z) * size_t(cells) + size_t(x)) * size_t(layers) + size_t(l)] = w[size_t(l)];
      }
    t.layerTextures.resize(size_t(layers));
    for (int l = 0; l < layers; ++l) t.layerTextures[size_t(l)] = l;
  });
  node.AddComponent<TerrainCollider>();

  auto mesh = std::make_shared<Mesh>(Mesh::Heightfield(res, res, {o.size.x, o.size.z}, metres));
  mesh->colors = std::move(colors);
  mesh->RecalculateNormals();
  mesh->MarkChanged();
  node.AddComponent<MeshRenderer>([&](MeshRenderer& m) { m.mesh = mesh; });
  return rig;
}

float GroundHeight(const TerrainRig& rig, float x, float z) {
  if (!rig.terrain) return 0;
  return rig.node->Position().y + rig.terrain->SampleHeight({x, 0, z});
}

}  // namespace Brakka::Scenes
