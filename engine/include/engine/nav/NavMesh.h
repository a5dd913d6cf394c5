#pragma once
#include <memory>
#include <optional>

#include "engine/core/Module.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPath.h"

namespace Engine {

class NavAgent;
class Scene;
class World;

/// The navigation service: a walkable mesh built from a scene's static colliders
/// (boxes, spheres, capsules, meshes and terrains without a rigid body, not
/// triggers), path queries over it, and the crowd that moves every NavAgent.
///
/// The mesh is built by Build(scene); when a loaded scene's builder leaves agents
/// in it, at load: tile by tile over the frames of a background load (from the
/// scene's staged copy), else right after the builder; otherwise on first use (an agent's
/// first update, destination or warp, or a query) from the world's active scene,
/// once: build it explicitly if the geometry is made after agents start. It does not follow
/// colliders that move or appear later; build again after such changes. The mesh
/// of a scene is dropped when that scene unloads.
///
/// Agents advance in Simulate with game time, so they halt while the game is
/// paused (time scale 0). Find the module with world.GetModule<NavMesh>().
class NavMesh final : public Module {
 public:
  explicit NavMesh(World& world);
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const;
  /// Takes a validated copy; it applies from the next build.
  void SetSettings(NavMeshSettings settings);

  /// Builds the mesh from `scene`, replacing the current one; agents are placed on
  /// the new mesh and their destinations planned again. Costly (milliseconds for a
  /// small level, seconds for a large one): call it while a scene loads. Returns
  /// false and logs an error when the scene has no static geometry or nothing
  /// walkable; the module then has no mesh.
  bool Build(Scene& scene);
  bool IsBuilt() const;
  /// Drops the mesh; agents stand where they are until the next build.
  void Clear();
  /// Tiles and polygons of the current mesh (0 when none); for tools and tests.
  int TileCount() const;
  int PolygonCount() const;

  /// The point of the mesh nearest to `point`, if one lies within `maxDistance`
  /// metres of it.
  std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
  /// Plans the corners of a path from `from` to `to`; both are first moved onto the
  /// mesh within the settings' snap distances. Refills `path` (keeping its storage)
  /// and returns false when the status is Invalid.
  bool FindPath(Vector3 from, Vector3 to, NavPath& path);

  /// Agents enabled in the world right now.
  int AgentCount() const;

  void Simulate(float gameDelta, float realDelta) override;
  void SceneBuilt(Scene& scene) override;
  /// A background load: plans the staged scene's mesh and builds
  /// `loadTilesPerFrame` tiles a frame; SceneBuilt takes the result over when the
  /// real build's static geometry is the same, else builds again.
  void PrepareScene(const Scene& scene) override;
  float PrepareStep() override;
  void SceneUnloading(Scene& scene) override;

 private:
  friend class NavAgent;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
