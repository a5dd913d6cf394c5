/*
 * Gives a navigation mesh, its query and its crowd single-owner lifetimes through one stateless
 * deleter, whose overloads pick the matching free function from the pointer's type.
 */
#pragma once
// Owning handles for the Detour objects, freed through Detour's own allocator.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

namespace Engine {

// These objects must go back through Detour's dtFree functions; plain delete would bypass its
// allocator.
struct DetourDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

using DetourMesh = std::unique_ptr<dtNavMesh, DetourDeleter>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, DetourDeleter>;
using DetourCrowd = std::unique_ptr<dtCrowd, DetourDeleter>;

}  // namespace Engine
