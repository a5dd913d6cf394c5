#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "nav/NavConvert.h"
#include "nav/NavGeometry.h"
#include "nav/NavMeshBuilder.h"
#include "nav/NavMeshImpl.h"

namespace Engine {

using NavConvert::FromRecast;
using NavConvert::ToRecast;

namespace {

// Within this (metres along the path) of its stop an agent has arrived, even with
// a stopping distance of 0: the crowd's easing in never quite ends.
constexpr float kArrived = 0.05f;
// Node moves smaller than this (squared metres) are rounding, not moves by others.
constexpr float kMovedSq = 1e-8f;
// Node moves longer than this (squared metres) between updates are no push
// but a placement somewhere else.
constexpr float kTeleportSq = 4.0f;
// Below this speed (squared m/s) the agent has no heading to turn to.
constexpr float kTurnSpeedSq = 0.01f;
// The crowd looks for a straighter way past the next corner (a ray over the mesh
// up to pathOptimizationRange long, among its costlier steps an agent) on one
// update in this many, the agents taking turns: a shortcut is taken at most three
// updates late, for a quarter of the rays.
constexpr uint64_t kShortcutEvery = 4;

dtCrowdAgentParams MakeParams(const NavAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.01f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = maxSpeed;
  // Ranges after the crowd's own guidance: neighbours and walls within 12 radii
  // steer the agent; the path is straightened within 30.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  // Avoidance samples velocities up to the top speed; a standing agent needs none.
  if (maxSpeed > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return p;
}

// Metres along the path to its end, when the end is among the corners the crowd
// looks ahead to; infinity otherwise.
float DistanceToEnd(const dtCrowdAgent& ag) {
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITY;
  // A corridor that stops short of a far destination ends at no destination.
  if (ag.corridor.getLastPoly() != ag.targetRef) return INFINITY;
  if (ag.ncorners == 0) return 0;
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return INFINITY;
  float d = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  return d;
}

}  // namespace

// ---- the mesh -----------------------------------------------------------------------------

NavMesh::Impl::~Impl() {
  for (NavAgent* a : agents) {
    a->mesh_ = nullptr;
    a->slot_ = -1;
    a->crowdIndex_ = -1;
  }
}

bool NavMesh::Impl::Build(const Scene& scene) {
  Drop();
  buildTried = true;
  NavGeometry geometry = CollectStaticGeometry(scene, settings.layers);
  if (geometry.Empty()) {
    Log::Error("NavMesh: scene '" + scene.Name() +
               "' has no static colliders to build a navigation mesh from; give the ground and walls "
               "colliders without a rigid body that are not triggers.");
    ForgetPaths();
    return false;
  }
  const int triangles = geometry.TriangleCount();
  return Install(scene, triangles, NavMeshBuild(std::move(geometry), settings, scene.Name()).Finish());
}

bool NavMesh::Impl::Install(const Scene& scene, int triangles, NavBuildResult built) {
  if (!built.mesh) {
    Log::Error("NavMesh: nothing in scene '" + scene.Name() + "' is walkable (" + std::to_string(triangles) +
               " triangles): ground must be flatter than maxSlope "
               "and have agentHeight of headroom.");
    ForgetPaths();
    return false;
  }
  DetourQuery q(dtAllocNavMeshQuery());
  DetourCrowd c(dtAllocCrowd());
  // The crowd sizes its neighbour grid (cells of three radii) and its search for
  // an agent's polygon from the largest radius. Four times the agent radius makes a
  // neighbour look-up (12 radii round) read 3 x 3 cells instead of about 8 x 8,
  // the crowd's costliest step with a hundred agents; the wider polygon search only
  // runs when an agent joins (already snapped onto the mesh, so it finds the same
  // polygon) or its polygon is gone.
  const float crowdRadius = std::max(settings.agentRadius, 0.5f) * 4.0f;
  if (!q || dtStatusFailed(q->init(built.mesh.get(), kSearchNodes)) || !c ||
      !c->init(settings.maxAgents, crowdRadius, built.mesh.get())) {
    Log::Error("NavMesh: Detour could not set up its queries for scene '" + scene.Name() + "'.");
    ForgetPaths();
    return false;
  }
  // Adaptive velocity sampling of middling depth: smooth enough for soldiers in
  // corridors, cheap enough for a hundred agents.
  dtObstacleAvoidanceParams avoid = *c->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  c->setObstacleAvoidanceParams(0, &avoid);

  mesh = std::move(built.mesh);
  query = std::move(q);
  crowd = std::move(c);
  tiles = built.tiles;
  polygons = built.polygons;
  builtFrom = &scene;
  crowdFullLogged = false;
  Log::Info("NavMesh: built " + std::to_string(polygons) + " polygons in " + std::to_string(tiles) +
            " tiles from " + std::to_string(triangles) + " triangles of scene '" + scene.Name() + "'.");
  for (NavAgent* a : agents) Join(*a, true);
  return true;
}

bool NavMesh::Impl::TakePrepared(const Scene& scene) {
  std::unique_ptr<NavMeshBuild> build = std::move(prepared);
  if (!build || preparedFor != scene.Name()) return false;
  // The staged copy was built by the same code, so its colliders are normally the
  // very same; anything else (settings changed since, a builder that varies from
  // run to run) and the prepared mesh would not fit this scene.
  NavGeometry geometry = CollectStaticGeometry(scene, settings.layers);
  if (geometry.Empty() || !(build->Settings() == settings) || geometry.verts != build->Geometry().verts ||
      geometry.tris != build->Geometry().tris) {
    Log::Info("NavMesh: scene '" + scene.Name() +
              "' came out different from its staged copy; building its mesh again.");
    return false;
  }
  Drop();
  buildTried = true;
  Log::Info("NavMesh: scene '" + scene.Name() + "' takes the mesh prepared while it loaded.");
  return Install(scene, geometry.TriangleCount(), build->Finish());
}

bool NavMesh::Impl::EnsureBuilt() {
  if (mesh) return true;
  if (buildTried) return false;
  return Build(world.ActiveScene());
}

void NavMesh::Impl::Drop() {
  for (NavAgent* a : agents) a->crowdIndex_ = -1;
  crowd.reset();
  query.reset();
  mesh.reset();
  builtFrom = nullptr;
  tiles = polygons = 0;
}

void NavMesh::Impl::ForgetPaths() {
  for (NavAgent* a : agents) a->hasPath_ = a->partial_ = false;
}

bool NavMesh::Impl::Snap(Vector3 point, float horizontal, float vertical, dtPolyRef& ref,
                         float out[3]) const {
  ref = 0;
  if (!query) return false;
  float center[3];
  ToRecast(point, center);
  const float extents[3] = {horizontal, vertical, horizontal};
  return dtStatusSucceed(query->findNearestPoly(center, extents, &filter, &ref, out)) && ref != 0;
}

// ---- agents -------------------------------------------------------------------------------

void NavMesh::Impl::Register(NavAgent& a) {
  a.mesh_ = &owner;
  a.slot_ = static_cast<int>(agents.size());
  agents.push_back(&a);
  if (crowd) Join(a, false);
}

void NavMesh::Impl::Unregister(NavAgent& a) {
  Leave(a);
  if (a.slot_ >= 0 && a.slot_ < static_cast<int>(agents.size()) && agents[a.slot_] == &a) {
    agents[a.slot_] = agents.back();
    agents[a.slot_]->slot_ = a.slot_;
    agents.pop_back();
  }
  a.mesh_ = nullptr;
  a.slot_ = -1;
  a.hasPath_ = a.partial_ = false;
}

bool NavMesh::Impl::Join(NavAgent& a, bool replan) {
  if (!crowd) return false;
  const Vector3 at = a.GetNode().Position();
  dtPolyRef ref;
  float pos[3];
  if (!Snap(at, settings.snapHorizontal, settings.snapVertical, ref, pos)) return false;
  const dtCrowdAgentParams params = MakeParams(a, a.isStopped ? 0.0f : std::max(0.0f, a.speed));
  const int index = crowd->addAgent(pos, &params);
  if (index < 0) {
    if (!crowdFullLogged) {
      Log::Error("NavMesh: the crowd is full (" + std::to_string(settings.maxAgents) + " agents), so '" +
                 a.GetNode().name + "' stands still; raise NavMeshSettings::maxAgents.");
      crowdFullLogged = true;
    }
    return false;
  }
  a.crowdIndex_ = index;
  a.lastWritten_ = at;
  if (replan && a.hasPath_ && !Plan(a, a.destination_)) a.hasPath_ = a.partial_ = false;
  return true;
}

void NavMesh::Impl::Leave(NavAgent& a) {
  if (crowd && a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
}

dtCrowdAgent* NavMesh::Impl::CrowdAgent(const NavAgent& a) const {
  return crowd && a.crowdIndex_ >= 0 ? crowd->getEditableAgent(a.crowdIndex_) : nullptr;
}

// The crowd plans paths a little at a time over later updates. Planning here, in
// one go, and handing the result over as if the crowd had found it lets a caller
// read the path, its corners and its length straight away.
bool NavMesh::Impl::Plan(NavAgent& a, Vector3 target) {
  dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  dtPolyRef endRef;
  float endPos[3];
  if (!Snap(target, settings.snapHorizontal, settings.snapVertical, endRef, endPos)) return false;
  int count = 0;
  const dtStatus status =
      query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, endPos, &filter, path, &count, kMaxPath);
  if (dtStatusFailed(status) || count == 0) return false;

  dtPolyRef targetRef = endRef;
  float corridorEnd[3];
  dtVcopy(corridorEnd, endPos);
  bool partial = false;
  if (path[count - 1] != endRef) {
    query->closestPointOnPoly(path[count - 1], endPos, corridorEnd, nullptr);
    // A search cut short by its node budget or the path's length may still reach
    // the end: keep the real target and the crowd plans the rest as the agent
    // nears the corridor's end. Otherwise the end is out of reach.
    if (!dtStatusDetail(status, DT_OUT_OF_NODES) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
      partial = true;
      targetRef = path[count - 1];
      dtVcopy(endPos, corridorEnd);
    }
  }
  ag->corridor.setCorridor(corridorEnd, path, count);
  ag->boundary.reset();
  ag->partial = partial;
  ag->targetRef = targetRef;
  dtVcopy(ag->targetPos, endPos);
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplan = false;
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplanTime = 0;
  ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, query.get(), &filter);
  a.hasPath_ = true;
  a.partial_ = partial;
  a.destination_ = FromRecast(endPos);
  return true;
}

bool NavMesh::Impl::SetDestination(NavAgent& a, Vector3 target) {
  if (!EnsureBuilt()) return false;
  if (a.crowdIndex_ < 0 && !Join(a, false)) return false;
  return Plan(a, target);
}

bool NavMesh::Impl::Warp(NavAgent& a, Vector3 point) {
  if (!EnsureBuilt()) return false;
  dtPolyRef ref;
  float pos[3];
  if (!Snap(point, settings.snapHorizontal, settings.snapVertical, ref, pos)) return false;
  Leave(a);
  a.hasPath_ = a.partial_ = false;
  a.GetNode().SetPosition(FromRecast(pos));
  return Join(a, false);
}

void NavMesh::Impl::ResetPath(NavAgent& a) {
  a.hasPath_ = a.partial_ = false;
  if (CrowdAgent(a)) crowd->resetMoveTarget(a.crowdIndex_);
}

float NavMesh::Impl::RemainingDistance(const NavAgent& a) {
  const dtCrowdAgent* ag = CrowdAgent(a);
  if (!a.hasPath_ || !ag || ag->corridor.getPathCount() == 0 ||
      ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
    return 0;
  int count = 0;
  query->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(), ag->corridor.getPath(),
                          ag->corridor.getPathCount(), corners, nullptr, nullptr, &count, kMaxCorners);
  float d = 0;
  for (int i = 1; i < count; ++i) d += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  // Past a corridor that stops short of a far destination, as the crow flies.
  return d + dtVdist(ag->corridor.getTarget(), ag->targetPos);
}

void NavMesh::Impl::Step(float dt) {
  for (NavAgent* a : agents) Prepare(*a, dt);
  crowd->update(dt, nullptr);
  for (NavAgent* a : agents) Finish(*a, dt);
}

void NavMesh::Impl::Prepare(NavAgent& a, float dt) {
  if (a.crowdIndex_ < 0 && !Join(a, true)) return;
  dtCrowdAgent* ag = CrowdAgent(a);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // The crowd lost its footing under the agent; put it on again where it stands.
    Leave(a);
    if (!Join(a, true)) return;
    ag = CrowdAgent(a);
  }
  if (a.updatePosition) {
    const Vector3 p = a.GetNode().Position();
    const float dx = p.x - a.lastWritten_.x, dz = p.z - a.lastWritten_.z;
    const float movedSq = dx * dx + dz * dz;
    if (movedSq > kTeleportSq) {
      // Placed somewhere else: put the agent on the mesh there and plan again.
      Leave(a);
      if (!Join(a, true)) return;
      ag = CrowdAgent(a);
    } else if (movedSq > kMovedSq) {
      // Pushed or strafed by other code: the crowd slides the agent there along
      // the surface, stopping at walls.
      const float y = ag->npos[1];
      ToRecast(p, ag->npos);
      ag->npos[1] = y;
    }
  }

  float maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
  if (a.hasPath_ && maxSpeed > 0) {
    const float toEnd = DistanceToEnd(*ag);
    const float stop = std::max(0.0f, a.stoppingDistance);
    // Arrived, or would pass the stop within this update: an agent coming in at
    // full speed halts up to one update's travel short rather than overshoot.
    if (toEnd - stop <= std::max(kArrived, dtVlen(ag->vel) * dt)) {
      maxSpeed = 0;
      if (!a.autoBraking) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
      }
    } else if (a.autoBraking) {
      // The speed from which `acceleration` brings the agent to rest at the stop.
      maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(0.0f, a.acceleration) * (toEnd - stop)));
    }
  }
  dtCrowdAgentParams params = MakeParams(a, maxSpeed);
  // Avoidance weighs sampled velocities against the neighbours and walls in range;
  // with none there (as the last update found them) it would only bend the wanted
  // velocity to the nearest of its samples, so the agent takes the wanted one.
  if (ag->nneis == 0 && ag->boundary.getSegmentCount() == 0)
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
  if ((world.Time().frameCount + static_cast<uint64_t>(a.crowdIndex_)) % kShortcutEvery != 0)
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
  crowd->updateAgentParameters(a.crowdIndex_, &params);
}

void NavMesh::Impl::Finish(NavAgent& a, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag) return;
  Node& node = a.GetNode();
  if (a.updatePosition) {
    a.lastWritten_ = FromRecast(ag->npos);
    node.SetPosition(a.lastWritten_);
  }
  if (a.updateRotation) {
    Vector3 v = FromRecast(ag->vel);
    v.y = 0;
    if (v.SqrMagnitude() > kTurnSpeedSq) {
      const Quaternion facing = Quaternion::LookRotation(v);
      node.SetRotation(
          Quaternion::RotateTowards(node.Rotation(), facing, std::max(0.0f, a.angularSpeed) * dt));
    }
  }
}

// ---- the module -----------------------------------------------------------------------------

NavMesh::NavMesh(World& world) : impl_(std::make_unique<Impl>(world, *this)) {}
NavMesh::~NavMesh() = default;

const NavMeshSettings& NavMesh::Settings() const { return impl_->settings; }

void NavMesh::SetSettings(NavMeshSettings settings) {
  settings.Validate();
  impl_->settings = settings;
}

bool NavMesh::Build(Scene& scene) { return impl_->Build(scene); }
bool NavMesh::IsBuilt() const { return impl_->mesh != nullptr; }

void NavMesh::Clear() {
  impl_->Drop();
  impl_->ForgetPaths();
}

int NavMesh::TileCount() const { return impl_->tiles; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
int NavMesh::AgentCount() const { return static_cast<int>(impl_->agents.size()); }

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
  if (!(maxDistance >= 0) || !impl_->EnsureBuilt()) return std::nullopt;
  dtPolyRef ref;
  float pos[3];
  if (!impl_->Snap(point, maxDistance, maxDistance, ref, pos)) return std::nullopt;
  const Vector3 found = FromRecast(pos);
  // The search box reaches past the sphere at its corners.
  if (Vector3::Distance(found, point) > maxDistance + 1e-4f) return std::nullopt;
  return found;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, NavPath& out) {
  out.status = NavPathStatus::Invalid;
  out.corners.clear();
  Impl& m = *impl_;
  if (!m.EnsureBuilt()) return false;
  dtPolyRef startRef, endRef;
  float startPos[3], endPos[3];
  if (!m.Snap(from, m.settings.snapHorizontal, m.settings.snapVertical, startRef, startPos) ||
      !m.Snap(to, m.settings.snapHorizontal, m.settings.snapVertical, endRef, endPos))
    return false;
  int count = 0;
  if (dtStatusFailed(
          m.query->findPath(startRef, endRef, startPos, endPos, &m.filter, m.path, &count, Impl::kMaxPath)) ||
      count == 0)
    return false;
  const bool complete = m.path[count - 1] == endRef;
  if (!complete) m.query->closestPointOnPoly(m.path[count - 1], endPos, endPos, nullptr);
  int cornerCount = 0;
  m.query->findStraightPath(startPos, endPos, m.path, count, m.corners, nullptr, nullptr, &cornerCount,
                            Impl::kMaxCorners);
  for (int i = 0; i < cornerCount; ++i) out.corners.push_back(FromRecast(&m.corners[i * 3]));
  out.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
  return true;
}

void NavMesh::Simulate(float gameDelta, float realDelta) {
  (void)realDelta;  // agents move in game time
  if (impl_->agents.empty() || !impl_->EnsureBuilt()) return;
  if (gameDelta <= 0) return;
  impl_->Step(gameDelta);
}

void NavMesh::SceneBuilt(Scene& scene) {
  // A scene without agents (a menu) has nothing to walk: no build, no error line.
  if (impl_->agents.empty() || impl_->mesh) {
    impl_->prepared.reset();
    return;
  }
  if (!impl_->TakePrepared(scene)) Build(scene);
}

void NavMesh::PrepareScene(const Scene& scene) {
  Impl& m = *impl_;
  m.prepared.reset();
  // Agents in a staged scene are not live yet; whether the scene will have any is
  // what its enabled components on active nodes say.
  bool walkers = false;
  for (const NavAgent* a : scene.FindComponents<NavAgent>()) walkers = walkers || a->IsEnabled();
  if (!walkers) return;
  NavGeometry geometry = CollectStaticGeometry(scene, m.settings.layers);
  if (geometry.Empty()) return;  // the real build reports it
  m.prepared = std::make_unique<NavMeshBuild>(std::move(geometry), m.settings, scene.Name());
  m.preparedFor = scene.Name();
}

float NavMesh::PrepareStep() {
  Impl& m = *impl_;
  if (!m.prepared) return 1;
  m.prepared->Step(m.settings.loadTilesPerFrame);
  return m.prepared->Progress();
}

void NavMesh::SceneUnloading(Scene& scene) {
  if (impl_->builtFrom == &scene) Clear();
  // The next scene gets its own on-first-use build.
  if (!impl_->mesh) impl_->buildTried = false;
}

}  // namespace Engine
