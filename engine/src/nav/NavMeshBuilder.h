#pragma once
// Turns collected geometry into a tiled Detour navigation mesh with Recast.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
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

/// Builds tile by tile (each tile sees its neighbours' triangles within a border,
/// so the tiles join up). Recast's own errors are forwarded to the log. Cost grows
/// with the area of the level divided by cellSize squared.
NavBuildResult BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                            std::string_view sceneName);

}  // namespace Engine
