/*
 * Plans a tiled navigation mesh over a level's triangles, then builds it tile by tile so the work
 * can be spread out. The constructor fixes the padded bounds, cell sizes and tile grid, sets up an
 * empty Detour mesh and sorts the triangles into one list per tile. Step runs those lists through
 * Recast and adds the resulting polygons to the mesh; Finish does what is left and hands the mesh
 * over. This state lives in one heap-held Plan, which the tile builder points into. A plan that is
 * empty or failed has no mesh and counts as done at once.
 */
#include "nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Polygon flags: Detour's default filter visits any polygon with a flag set.
constexpr unsigned short kWalkFlag = 1;
// Polygon edges longer than this (metres) are split, which keeps the detail mesh
// and the crowd's local steering well behaved on wide open ground.
constexpr float kMaxEdgeLength = 12.0f;
// How far (cells) a simplified wall outline may stray from the voxel outline.
constexpr float kMaxSimplificationError = 1.3f;
// Regions smaller than this (cells) merge into a neighbour when they can.
constexpr int kMergeRegionCells = 400;

class RecastLog final : public rcContext {
 public:
  // The base class is told to start with logging and timers on; only the logging is wanted, so the
  // timers are switched off again.
  RecastLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // The text is cut by the length given, and a negative length becomes 0 because the cast would
    // otherwise turn it into a huge size.
    const std::string text = "NavMesh: Recast: " + std::string(msg, static_cast<size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) {
      Log::Error(text);
    } else if (category == RC_LOG_WARNING) {
      Log::Warning(text);
    } else {
      Log::Debug(text);
    }
  }
};

// Recast objects come from its own allocators and each type has its own free function, so
// overloads pick the right one for RecastPtr. This lets Build return early at any stage without
// leaking.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Smallest number of bits that can number `count` things: 300 gives 9, since 256 is too few and
// 512 is enough. A count of 0 or 1 gives 0.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// One finished tile. A null `data` means there is nothing to add, whether the tile was empty or a
// stage failed.
struct TileData {
  unsigned char* data = nullptr;  // Detour's allocation; the mesh frees it once added
  int size = 0;
  int polygons = 0;
};

class TileBuilder {
 public:
  // Keeps references and pointers to the geometry and bounds, so both must outlive the builder and
  // stay at the same address. The config is copied.
  TileBuilder(const NavGeometry& g, const rcConfig& base, const float* bmin, const float* bmax)
      : g_(g), base_(base), bmin_(bmin), bmax_(bmax) {
    // Recast marks only the triangles that are flat enough, so the rest must already hold the null
    // area. The slope test runs once here for the whole level instead of once per tile.
    areas_.assign(static_cast<size_t>(g.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx_, base.walkableSlopeAngle, g.verts.data(), g.VertexCount(), g.tris.data(),
                            g.TriangleCount(), areas_.data());
  }

  // Every tile sees the triangles that reach into it or into its border.
  std::vector<std::vector<int>> BucketTriangles(int tilesX, int tilesZ) const {
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX * tilesZ));
    // Tile and border are measured in cells, so both are turned into world units. With cs 0.25, 64
    // cells make a 16 m tile and a border of 5 cells is 1.25 m.
    const float tileWorld = static_cast<float>(base_.tileSize) * base_.cs;
    const float border = static_cast<float>(base_.borderSize) * base_.cs;
    for (int t = 0; t < g_.TriangleCount(); ++t) {
      // The triangle's bounds on the ground plane: index 0 is x and index 1 is z. Height plays no
      // part in choosing tiles.
      float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
      for (int k = 0; k < 3; ++k) {
        const float* v = &g_.verts[static_cast<size_t>(g_.tris[t * 3 + k]) * 3];
        lo[0] = std::min(lo[0], v[0]);
        hi[0] = std::max(hi[0], v[0]);
        lo[1] = std::min(lo[1], v[2]);
        hi[1] = std::max(hi[1], v[2]);
      }
      auto cell = [&](float v, float origin, int count) {
        // Clamping keeps the index inside the grid when the border reaches past the level's outer
        // edge.
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
      };
      // Widening the triangle by the border finds the tiles whose bordered area it may touch. With
      // 16 m tiles, a 1.25 m border and origin 0, x from 15 to 15.5 becomes 13.75 to 16.75 and
      // lands in tiles 0 and 1.
      const int x0 = cell(lo[0] - border, bmin_[0], tilesX), x1 = cell(hi[0] + border, bmin_[0], tilesX);
      const int z0 = cell(lo[1] - border, bmin_[2], tilesZ), z1 = cell(hi[1] + border, bmin_[2], tilesZ);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tilesX + x)].push_back(t);
    }
    return buckets;
  }

  // The standard Recast pipeline for one tile. Returns no data for an empty tile.
  TileData Build(int tx, int tz, const std::vector<int>& triangles) {
    if (triangles.empty()) return {};
    rcConfig cfg = base_;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The tile's box grows by the border on each side in x and z, which matches cfg.width and
    // cfg.height. Height spans the whole level, so tiles are not stacked.
    cfg.bmin[0] = bmin_[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = bmin_[1];
    cfg.bmin[2] = bmin_[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = bmin_[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = bmax_[1];
    cfg.bmax[2] = bmin_[2] + static_cast<float>(tz + 1) * tileWorld + border;

    // The scratch lists keep their capacity from tile to tile. Indices still refer to the full
    // vertex array, so only indices and areas are copied.
    tris_.clear();
    tileAreas_.clear();
    for (int t : triangles) {
      tris_.insert(tris_.end(), &g_.tris[static_cast<size_t>(t) * 3],
                   &g_.tris[static_cast<size_t>(t) * 3] + 3);
      tileAreas_.push_back(areas_[static_cast<size_t>(t)]);
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return {};
    if (!rcRasterizeTriangles(&ctx_, g_.verts.data(), g_.VertexCount(), tris_.data(), tileAreas_.data(),
                              static_cast<int>(tileAreas_.size()), *solid, cfg.walkableClimb))
      return {};
    // These filters change which spans count as walkable, so they must run before the compact
    // heightfield is built from them. The first lets the walker step onto low obstacles, and the
    // other two remove ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
      return {};
    // The compact field replaces the solid one, so its memory is released before the later stages
    // allocate theirs.
    solid.reset();
    // Pulls walkable ground back from walls by the agent's radius, so that a path can treat the
    // agent as a point. A radius of 0 cells needs no erosion.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf)) return {};
    // The region step that follows grows its regions from this distance field, so the order is
    // fixed.
    if (!rcBuildDistanceField(&ctx_, *chf)) return {};
    if (!rcBuildRegions(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
      return {};
    // Triangles without usable ground, such as steep walls, end here as a normal empty tile and
    // log nothing.
    if (contours->nconts == 0) return {};
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *poly)) return {};
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx_, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
      return {};
    if (poly->npolys == 0) return {};
    // Detour refuses a tile with this many vertices because polygons store 16-bit vertex indices.
    // Checking first gives a message that names the tile.
    if (poly->nverts >= 0xffff) {
      Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) + " has " +
                 std::to_string(poly->nverts) + " vertices, more than a tile can hold; lower tileSize.");
      return {};
    }
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Whole cells are turned back into world units, so the mesh records the rounded agent and not
    // the exact settings.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    // Detour's tile y is the second ground axis, which is z in the world.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own and meet
    // those of its neighbours.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    TileData out;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return {};
    out.polygons = poly->npolys;
    return out;
  }

 private:
  const NavGeometry& g_;
  rcConfig base_;
  const float* bmin_;
  const float* bmax_;
  RecastLog ctx_;
  std::vector<unsigned char> areas_;
  std::vector<int> tris_;                 // one tile's triangles, reused
  std::vector<unsigned char> tileAreas_;  // and their areas
};

}  // namespace

// Everything the build needs between steps. It sits behind a pointer, so moving a NavMeshBuild
// leaves the builder's references to `geometry`, `bmin` and `bmax` valid.
struct NavMeshBuild::Plan {
  Plan(NavGeometry g, const NavMeshSettings& s, std::string_view name)
      : geometry(std::move(g)), settings(s), sceneName(name) {}
  NavGeometry geometry;
  NavMeshSettings settings;
  std::string sceneName;
  float bmin[3] = {}, bmax[3] = {};
  rcConfig cfg{};
  int tilesX = 0, tilesZ = 0;
  int maxPolysPerTile = 0;
  DetourMesh mesh;
  std::unique_ptr<TileBuilder> builder;
  std::vector<std::vector<int>> buckets;
  int next = 0;  // the next tile to build, row by row
  NavBuildResult result;
};

NavMeshBuild::NavMeshBuild(NavGeometry geometry, const NavMeshSettings& s, std::string_view sceneName)
    : plan_(std::make_unique<Plan>(std::move(geometry), s, sceneName)) {
  Plan& p = *plan_;
  const NavGeometry& g = p.geometry;
  // Without geometry the mesh stays null, so TileTotal is 0 and Step does nothing.
  if (g.Empty()) return;

  rcCalcBounds(g.verts.data(), g.VertexCount(), p.bmin, p.bmax);
  for (int i = 0; i < 3; ++i) {
    p.bmin[i] -= s.boundsPadding;
    p.bmax[i] += s.boundsPadding;
  }

  rcConfig& cfg = p.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounding favours caution: height and radius go up, climb goes down. With ch 0.25, a height of
  // 1.8 becomes 8 cells (2.0 m) and a climb of 0.4 becomes 1 cell (0.25 m).
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationError;
  // Square metres become a number of cells: 0.5 at a cell size of 0.25 is 8 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;  // room for erosion and region growth at tile seams
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  int gridW = 0, gridH = 0;
  rcCalcGridSize(p.bmin, p.bmax, cfg.cs, &gridW, &gridH);
  // Rounds up so a partly filled last tile still counts: 130 cells with 64-cell tiles give 3.
  p.tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  p.tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  const int tileCount = p.tilesX * p.tilesZ;

  // A 32-bit polygon id holds the tile, the polygon in it and a salt of at least
  // 10 bits; 64-bit ids (when Detour is built so) have room to spare.
  dtNavMeshParams params{};
  // Tiles are placed from this origin, so it must be the same padded corner that Build starts
  // from.
  rcVcopy(params.orig, p.bmin);
  params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.tileHeight = params.tileWidth;
  p.maxPolysPerTile = 1 << 20;
  if constexpr (sizeof(dtPolyRef) == 4) {
    const int tileBits = BitsFor(tileCount);
    if (tileBits > 14) {
      Log::Error("NavMesh: scene '" + p.sceneName + "' needs " + std::to_string(tileCount) +
                 " tiles, more than 16384; raise NavMeshSettings::tileSize or cellSize.");
      return;
    }
    // Tile and polygon share 22 bits, leaving 10 for the salt. 300 tiles take 9 bits, which leaves
    // 13, or 8192 polygons per tile.
    p.maxPolysPerTile = 1 << (22 - tileBits);
    params.maxTiles = 1 << tileBits;
  } else {
    params.maxTiles = tileCount;
  }
  params.maxPolys = p.maxPolysPerTile;

  DetourMesh mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    Log::Error("NavMesh: Detour could not set up a mesh of " + std::to_string(tileCount) + " tiles.");
    return;
  }
  // The mesh is stored only after it has been set up, since a non-null mesh is what marks the plan
  // as usable.
  p.mesh = std::move(mesh);
  p.builder = std::make_unique<TileBuilder>(p.geometry, cfg, p.bmin, p.bmax);
  p.buckets = p.builder->BucketTriangles(p.tilesX, p.tilesZ);
}

// Defaulted here because unique_ptr needs the complete Plan to destroy it.
NavMeshBuild::~NavMeshBuild() = default;
NavMeshBuild::NavMeshBuild(NavMeshBuild&&) noexcept = default;
NavMeshBuild& NavMeshBuild::operator=(NavMeshBuild&&) noexcept = default;

const NavGeometry& NavMeshBuild::Geometry() const { return plan_->geometry; }
const NavMeshSettings& NavMeshBuild::Settings() const { return plan_->settings; }
// Goes by the mesh and not the grid alone, because a failed plan may already have its tile counts.
int NavMeshBuild::TileTotal() const { return plan_->mesh ? plan_->tilesX * plan_->tilesZ : 0; }
bool NavMeshBuild::Done() const { return plan_->next >= TileTotal(); }

float NavMeshBuild::Progress() const {
  const int total = TileTotal();
  return total == 0 ? 1.0f : static_cast<float>(plan_->next) / static_cast<float>(total);
}

void NavMeshBuild::Step(int tileBudget) {
  Plan& p = *plan_;
  for (int built = 0; built < tileBudget && !Done(); ++built) {
    const int tx = p.next % p.tilesX, tz = p.next / p.tilesX;
    TileData tile = p.builder->Build(tx, tz, p.buckets[static_cast<size_t>(p.next)]);
    // Advances before the result is looked at, so a tile that fails is skipped and not tried
    // again. Empty tiles also use up the budget.
    ++p.next;
    if (!tile.data) continue;
    // Polygon numbers beyond this would not fit in the bits set aside for them, so the tile is
    // dropped whole and leaves a hole.
    if (tile.polygons > p.maxPolysPerTile) {
      Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) + " has " +
                 std::to_string(tile.polygons) + " polygons, more than " + std::to_string(p.maxPolysPerTile) +
                 "; lower NavMeshSettings::tileSize.");
      dtFree(tile.data);
      continue;
    }
    // On success the mesh owns the data and frees it; on failure ownership stays here, hence the
    // dtFree.
    if (dtStatusFailed(p.mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile.data);
      continue;
    }
    p.result.tiles++;
    p.result.polygons += tile.polygons;
  }
  if (Done()) p.buckets = {};  // the triangle lists are the build's largest scratch
}

NavBuildResult NavMeshBuild::Finish() {
  // The full count is enough budget however many tiles are already built, as the loop stops at
  // Done.
  Step(TileTotal());
  NavBuildResult result = std::move(plan_->result);
  // With no tiles added the result's mesh stays null. Once the mesh is moved out, TileTotal is 0,
  // so later calls build nothing.
  if (result.tiles > 0) result.mesh = std::move(plan_->mesh);
  plan_->result = {};
  return result;
}

NavBuildResult BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                            std::string_view sceneName) {
  // The geometry is copied into the temporary build, so the caller's stays as it was.
  return NavMeshBuild(geometry, settings, sceneName).Finish();
}

}  // namespace Engine
