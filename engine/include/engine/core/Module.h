#pragma once

namespace Engine {

class Scene;

/// An engine service plugged into the frame loop (physics, navigation, animation,
/// tweens, audio, UI, rendering). The world owns its modules and calls each stage
/// in the frame order, modules sorted by Order() then by when they were added.
class Module {
 public:
  virtual ~Module() = default;
  virtual int Order() const { return 0; }

  /// 1. Platform events: input edges, pointer events, application notices.
  virtual void PlatformEvents() {}
  /// 2. Once per due physics step, after the behaviours' OnPhysicsStep.
  virtual void PhysicsStep(float /*step*/) {}
  /// 5. After OnFrame and the routines: navigation agents, animators, particles.
  virtual void Simulate(float /*gameDelta*/, float /*realDelta*/) {}
  /// 7. After OnAfterFrame: tweens.
  virtual void LateSimulate(float /*gameDelta*/, float /*realDelta*/) {}
  /// 8. Drawing, in the windowed program only.
  virtual void Render() {}
  /// A scene's builder has just run, before the scene-loaded listeners: the
  /// moment for costly preparation (the navigation mesh) so that the first frame
  /// of play does not pay for it.
  virtual void SceneBuilt(Scene&) {}
  /// A background load has built its scene off stage (Scene::Staged: nodes and
  /// components exist, nothing in it is live, nothing has joined a module). A
  /// module that derives costly data from a scene's content starts on it here and
  /// goes on in PrepareStep; the scene is built again for real when it is
  /// activated, and SceneBuilt takes the result over if the content is the same.
  /// The staged scene is gone once the preparation is done: copy what is needed.
  virtual void PrepareScene(const Scene&) {}
  /// Once a frame (end of frame) while a background load prepares: one slice of
  /// the work. Returns the share done so far, 0 to 1; 1 when nothing is left.
  virtual float PrepareStep() { return 1; }
  /// A scene is about to be emptied and dropped.
  virtual void SceneUnloading(Scene&) {}
};

}  // namespace Engine
