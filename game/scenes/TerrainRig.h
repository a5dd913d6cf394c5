#pragma once
// Builds the ground of a location: a "Terrain" node with the engine's Terrain
// (heights and painted layers), its TerrainCollider (solid, and walked on by the
// navigation mesh) and a MeshRenderer drawing the height grid with each vertex
// coloured by the layers painted under it.
//
// The shape and the paint come from two functions of the world x and z, so a
// location describes its ground once and places everything else on it with
// GroundHeight. Costs one evaluation of each function per height sample and per
// splat cell, at build time only.
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Node;
class Scene;
class Terrain;
}  // namespace Engine

namespace Brakka::Scenes {

struct TerrainOptions {
  /// The corner with the lowest x and z; the terrain spreads over size.x by size.z
  /// metres from there and rises at most size.y metres above it.
  Engine::Vector3 corner{-160, 0, -160};
  Engine::Vector3 size{320, 40, 320};
  /// Height samples per side: the grid's cells are size / (resolution − 1) metres.
  int heightmapResolution = 129;
  /// Splat cells per side.
  int alphamapSize = 64;
  /// Metres above the corner at world (x, z); clamped to 0..size.y.
  std::function<float(float x, float z)> height;
  /// The weight of each painted layer at world (x, z), one entry per layer colour
  /// (normalised here; all zero paints the first layer).
  std::function<void(float x, float z, std::vector<float>& weights)> paint;
  /// The colour each layer is drawn in; its count is the terrain's layer count.
  std::vector<Engine::Color> layerColors{{0.42f, 0.5f, 0.33f}};
};

struct TerrainRig {
  Engine::Node* node = nullptr;
  Engine::Terrain* terrain = nullptr;
};

TerrainRig BuildTerrain(Engine::Scene& scene, const TerrainOptions& options);

/// World height of the terrain's surface at (x, z) (the grid's, as walkers and
/// the navigation mesh meet it).
float GroundHeight(const TerrainRig& rig, float x, float z);

}  // namespace Brakka::Scenes
