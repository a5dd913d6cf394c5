#pragma once
#include "engine/core/Component.h"
#include <cstddef>

#include "engine/core/Routine.h"

namespace Engine {

class Collider;

/// A scripted component: gameplay code derives from it and overrides the hooks it
/// needs. The frame loop calls live behaviours in creation order (see World).
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) {}
  ~Behaviour() override;

  /// Runs `routine` now up to its first wait; it then belongs to this behaviour.
  /// A behaviour that is not live cannot start routines: this logs an error and
  /// returns a null handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Once, before the first frame in which the behaviour is live.
  virtual void OnStart() {}
  /// Every frame while live.
  virtual void OnFrame() {}
  /// Every frame while live, after every OnFrame, the routines and the animators.
  virtual void OnAfterFrame() {}
  /// Every fixed physics step while live, before the simulation.
  virtual void OnPhysicsStep() {}
  /// A collider of this node overlaps a trigger, or a trigger of this node is entered.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// A collider of this node starts touching another solid collider.
  virtual void OnContactBegin(Collider& /*other*/) {}
  /// The animator's inverse-kinematics pass for `layer`; set goals here.
  virtual void OnAnimationIK(int /*layer*/) {}

 private:
  friend class World;
  friend class Component;
  bool started_ = false;
  size_t listIndex_ = static_cast<size_t>(-1);
};

}  // namespace Engine
