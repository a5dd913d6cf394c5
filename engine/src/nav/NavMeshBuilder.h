#pragma once
// Turns collected geometry into a tiled Detour navigation mesh with Recast.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <memory>
#include <string_view>

#include "engine/nav/NavMeshSettings.h"
#include "nav/DetourHandles.h"
#include "nav/NavGeometry.h"

namespace Engine {

struct NavBuildResult {
  DetourMesh mesh;  // null when nothing walkable came out
  int tiles = 0;    // tiles holding polygons
  int polygons = 0;
};

/// A build in progress, tile by tile, so that a background load can spread it over
/// frames (NavMesh's preparation). Holds its own copy of the geometry and of the
/// settings it was planned with. Not copyable; movable.
class NavMeshBuild {
 public:
  NavMeshBuild(NavGeometry geometry, const NavMeshSettings& settings, std::string_view sceneName);
  ~NavMeshBuild();
  NavMeshBuild(NavMeshBuild&&) noexcept;
  NavMeshBuild& operator=(NavMeshBuild&&) noexcept;

  /// Builds up to `tileBudget` more tiles (a tile costs from well under a
  /// millisecond to a few, with the geometry in it).
  void Step(int tileBudget);
  bool Done() const;
  /// Tiles built over tiles planned, 0 to 1 (1 for an empty or failed plan).
  float Progress() const;
  int TileTotal() const;
  /// Builds whatever is left and hands the mesh over; the build is spent after.
  NavBuildResult Finish();

  const NavGeometry& Geometry() const;
  const NavMeshSettings& Settings() const;

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

/// Builds tile by tile (each tile sees its neighbours' triangles within a border,
/// so the tiles join up). Recast's own errors are forwarded to the log. Cost grows
/// with the area of the level divided by cellSize squared.
NavBuildResult BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                            std::string_view sceneName);

}  // namespace Engine
