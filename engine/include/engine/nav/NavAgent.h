#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

namespace Engine {

/// Walks its node over the navigation mesh toward a destination, steering around
/// walls and other agents with the NavMesh module's crowd. Each update (game time)
/// it writes the node's world position, x and z from the crowd and y from the mesh
/// (which lies up to one cellHeight above the ground), and turns the node toward
/// its movement. Falls are the character controller's business; the agent keeps to
/// the mesh.
///
/// The node's position is the agent's feet. When the agent is enabled it is put
/// on the mesh at the node's position (it waits there if the node is off the mesh,
/// for instance still in the air, and joins once it is near enough). Moves of the
/// node made by other code between updates are taken up: short ones (a sideways
/// strafe, a push) slide the agent along the mesh surface and stop at walls; one
/// of more than 2 m puts it on the mesh at the new place and plans its path again
/// from there (Warp does the same and drops the path). Disabling or removing the
/// agent takes it out of the crowd and drops its path.
///
/// Paths are planned at once in SetDestination, so a path is never pending.
class NavAgent : public Component {
 public:
  /// Top speed, metres per second.
  float speed = 3.5f;
  /// Metres per second squared, for speeding up, turning and braking.
  float acceleration = 8.0f;
  /// Degrees per second the node turns toward its movement (with updateRotation).
  float angularSpeed = 120.0f;
  /// The agent counts as arrived, and stops, this far from the destination
  /// (metres along the path).
  float stoppingDistance = 0.0f;
  /// Brake ahead of the destination so as to arrive at rest. Off, the agent runs
  /// at full speed until it arrives and then stops at once (the crowd itself still
  /// slows it within two radii of the end).
  bool autoBraking = true;
  /// Size of the agent for avoiding other agents, metres. Walls are kept at the
  /// mesh's agentRadius whatever this is.
  float radius = 0.4f;
  float height = 2.0f;
  /// Write the node's position each update; off, the agent only simulates
  /// (NextPosition) and the node is left to other code.
  bool updatePosition = true;
  /// Turn the node toward its horizontal velocity at angularSpeed.
  bool updateRotation = true;
  /// Stops following the path: the agent brakes at `acceleration` to a standstill
  /// and keeps its path; set it back to false to go on. Set the velocity to zero
  /// as well to halt at once.
  bool isStopped = false;

  NavAgent() = default;
  /// Copies the settings only: the copy starts without a path and joins the crowd
  /// where its own node is.
  NavAgent(const NavAgent& o);
  ~NavAgent() override = default;

  /// Plans a path to `target` (moved onto the mesh within the mesh's snap distances)
  /// and follows it. Returns false, leaving any current path as it was, when the
  /// target is off the mesh, the agent is not on the mesh, or the agent is not
  /// enabled. A reachable target gives a complete path; an unreachable one a
  /// partial path to the nearest reachable point (IsPathPartial).
  bool SetDestination(Vector3 target);
  /// Where the current path leads: the target as moved onto the mesh, or for a
  /// partial path the reachable point nearest to it. The agent's own position when
  /// there is no path.
  Vector3 Destination() const;
  /// Forgets the path; the agent brakes to a standstill.
  void ResetPath();
  /// True from a successful SetDestination until ResetPath, Warp or a failed
  /// re-plan; it stays true after arriving.
  bool HasPath() const { return hasPath_; }
  bool IsPathPartial() const { return hasPath_ && partial_; }
  /// Always false: paths are planned synchronously.
  bool PathPending() const { return false; }

  /// The next corner of the path the agent is heading for (the destination on the
  /// last leg); the agent's position when there is no path.
  Vector3 SteeringTarget() const;
  /// Metres left along the path; 0 without one. Walks the whole path: not free.
  float RemainingDistance() const;

  /// Metres per second, world space.
  Vector3 Velocity() const;
  /// Replaces the current velocity (zero to halt at once); the agent accelerates
  /// from it toward its path on the next update.
  void SetVelocity(Vector3 velocity);
  /// The simulated position, which is the node's when updatePosition is on.
  Vector3 NextPosition() const;

  /// Moves the agent and its node to `point` moved onto the mesh, dropping the
  /// path. Returns false (and moves nothing) when the point is off the mesh.
  bool Warp(Vector3 point);
  /// Placed on the mesh and in the crowd.
  bool IsOnNavMesh() const;

  void VisitFields(FieldVisitor& v) override;
  /// Negative speeds, distances and sizes are raised to their minimum, with a warning.
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct NavMesh::Impl;

  // Runtime state, owned by the NavMesh module; never copied.
  NavMesh* mesh_ = nullptr;
  int slot_ = -1;        // index in the module's agent list
  int crowdIndex_ = -1;  // index in the crowd, -1 while not on the mesh
  bool hasPath_ = false;
  bool partial_ = false;
  Vector3 destination_;
  Vector3 lastWritten_;  // node position the agent last wrote, to spot moves by others
};

}  // namespace Engine
