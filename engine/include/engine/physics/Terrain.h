#pragma once
// A terrain: a square grid of heights and, over it, a grid of painted-layer
// weights (the splat map). The terrain's node position is its corner with the
// lowest x and z; it stretches over `size.x` by `size.z` metres and rises up to
// `size.y` metres. The renderer draws it, TerrainCollider makes it solid, and
// gameplay samples the painted layers (footstep sounds).
//
// Plain data: nothing here talks to Bullet.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Terrain : public Component {
 public:
  /// Width (x), greatest height (y) and length (z), metres.
  Vector3 size{100, 30, 100};
  /// Height samples per side (at least 2); sample (x, z) sits at
  /// (x / (resolution − 1) × size.x, height × size.y, z / (resolution − 1) × size.z).
  int heightmapResolution = 33;
  /// heightmapResolution² heights in 0..1, row by row: index z × resolution + x.
  std::vector<float> heights;

  /// Cells of the splat map along x and z.
  int alphamapWidth = 16;
  int alphamapHeight = 16;
  /// Painted layers; `alphamaps` holds alphamapWidth × alphamapHeight × layerCount
  /// weights, index (z × alphamapWidth + x) × layerCount + layer.
  int layerCount = 1;
  std::vector<float> alphamaps;
  /// The texture id painted by each layer (layerCount entries).
  std::vector<int> layerTextures;

  /// The height of the surface in metres above the node at a world point (bilinear
  /// between samples; clamped to the edges).
  float SampleHeight(Vector3 worldPoint) const;
  /// The weight of `layer` in splat cell (x, z); 0 outside the map.
  float AlphaWeight(int x, int z, int layer) const;
  /// The splat cell under a world point: the integer part of the offset from the
  /// node over the size times the map's width (x) and height (z), clamped to the map.
  void AlphaCellAt(Vector3 worldPoint, int& x, int& z) const;
  /// The layer with the largest weight in the cell under a world point; the first
  /// of equal weights wins; 0 when every weight is 0.
  int DominantLayerAt(Vector3 worldPoint) const;

  /// The scene's active terrain: the one that went live last in the current world
  /// and is still live; nullptr when there is none.
  static Terrain* Active();

  void VisitFields(FieldVisitor& v) override {
    v("size", size);
    v("heightmapResolution", heightmapResolution);
    v("alphamapWidth", alphamapWidth);
    v("alphamapHeight", alphamapHeight);
    v("layerCount", layerCount);
  }
  /// Clamps the resolutions and sizes the arrays (new heights 0, new weights: all
  /// on layer 0, new textures 0).
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
