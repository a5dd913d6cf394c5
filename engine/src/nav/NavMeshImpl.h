#pragma once
// The NavMesh module's state: the Detour mesh, a query object for the module's own
// searches, the crowd, and the agents enabled in the world.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "nav/DetourHandles.h"
#include "nav/NavMeshBuilder.h"

namespace Engine {

struct NavMesh::Impl {
  // Polygons in one planned path; the crowd's corridors hold as many.
  static constexpr int kMaxPath = 256;
  static constexpr int kMaxCorners = 256;
  // A* search nodes of the module's query: bounds the cost of one search.
  static constexpr int kSearchNodes = 4096;

  Impl(World& w, NavMesh& o) : world(w), owner(o) {}
  ~Impl();

  World& world;
  NavMesh& owner;
  NavMeshSettings settings;
  DetourMesh mesh;  // declared first: the crowd and the query point into it
  DetourQuery query;
  DetourCrowd crowd;
  dtQueryFilter filter;  // the crowd's default filter: every walkable polygon
  const Scene* builtFrom = nullptr;
  bool buildTried = false;  // on-first-use builds are tried once per scene
  bool crowdFullLogged = false;
  int tiles = 0;
  int polygons = 0;
  std::vector<NavAgent*> agents;
  // A mesh built while a background load staged its scene, and that scene's name.
  std::unique_ptr<NavMeshBuild> prepared;
  std::string preparedFor;
  dtPolyRef path[kMaxPath];
  float corners[kMaxCorners * 3];

  // --- the mesh ---
  bool Build(const Scene& scene);
  /// Puts a finished build in place: queries, crowd, agents joined.
  bool Install(const Scene& scene, int triangles, NavBuildResult built);
  /// Installs the prepared mesh if it was made from exactly `scene`'s geometry.
  bool TakePrepared(const Scene& scene);
  bool EnsureBuilt();
  void Drop();
  void ForgetPaths();
  bool Snap(Vector3 point, float horizontal, float vertical, dtPolyRef& ref, float out[3]) const;

  // --- agents ---
  void Register(NavAgent& a);
  void Unregister(NavAgent& a);
  bool Join(NavAgent& a, bool replan);
  void Leave(NavAgent& a);
  dtCrowdAgent* CrowdAgent(const NavAgent& a) const;
  bool Plan(NavAgent& a, Vector3 target);
  bool SetDestination(NavAgent& a, Vector3 target);
  bool Warp(NavAgent& a, Vector3 point);
  void ResetPath(NavAgent& a);
  float RemainingDistance(const NavAgent& a);
  void Step(float dt);
  void Prepare(NavAgent& a, float dt);
  void Finish(NavAgent& a, float dt);
};

}  // namespace Engine
