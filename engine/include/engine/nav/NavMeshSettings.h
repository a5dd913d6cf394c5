#pragma once
#include "engine/math/LayerMask.h"

namespace Engine {

/// How the navigation mesh is built and how far queries reach. Metres and degrees.
/// The agent values describe the largest ordinary walker: the walkable area keeps
/// `agentRadius` away from walls, needs `agentHeight` of headroom, steps up ledges
/// of at most `maxClimb` and walks slopes of at most `maxSlope`.
///
/// The mesh is voxelised in cells of `cellSize` x `cellHeight`: smaller cells follow
/// the geometry more closely but cost memory and build time with the square of the
/// level's size. A cell size of half the agent radius is a good start.
struct NavMeshSettings {
  float agentRadius = 0.4f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  /// Degrees from the horizontal.
  float maxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  /// Extra room added around the bounds of the geometry on every side.
  float boundsPadding = 1.0f;
  /// Width of one tile of the mesh, in cells. Large levels are built tile by tile.
  int tileSize = 64;
  /// Walkable islands smaller than this (square metres) are dropped: tops of
  /// crates, slivers between rocks.
  float minRegionArea = 2.5f;
  /// Only static colliders on these physics layers are walked on or walked around.
  LayerMask layers = LayerMask::All();

  /// How far a destination, a path end or an agent may lie from the mesh, sideways
  /// and up or down, and still be moved onto it.
  float snapHorizontal = 1.0f;
  float snapVertical = 2.0f;

  /// Agents the crowd can hold at once; more are refused with an error.
  int maxAgents = 128;

  /// Tiles built a frame while a background load prepares the mesh: more ends the
  /// load sooner, fewer keeps the loading screen's frames short. A count rather
  /// than a time, so that a seeded run loads in the same frames on any machine.
  int loadTilesPerFrame = 2;

  bool operator==(const NavMeshSettings&) const = default;

  /// Corrects values out of range to usable ones, logging each correction.
  /// Returns true when nothing had to change.
  bool Validate();
};

}  // namespace Engine
