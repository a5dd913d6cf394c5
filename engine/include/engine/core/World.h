#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/AppNotices.h"
#include "engine/core/Clock.h"
#include "engine/core/Module.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace Engine {

class Behaviour;
class RoutineScheduler;

/// Where the last frame's time went, in seconds of the real clock. Measured only
/// while `World::SetProfiling(true)`: it costs a clock read around each stage and
/// each module call (about a hundred reads, a few microseconds a frame); off, the
/// frame reads no clock for it and every figure stays 0.
struct FrameProfile {
  double platform = 0;   // 1: input, UI events
  double physics = 0;    // 2: OnPhysicsStep and the simulation
  double gameplay = 0;   // 3, 4, 6: OnStart, OnFrame, routines, OnAfterFrame
  double simulate = 0;   // 5: navigation, animation, effects
  double tweens = 0;     // 7
  double render = 0;     // 8
  double endOfFrame = 0; // 9, 10: end-of-frame routines, removals, scene activation
  double total = 0;
  /// Time of each module's calls this frame, by module (all stages together).
  std::vector<std::pair<const Module*, double>> modules;
  double ModuleTime(const Module* m) const {
    for (auto& [mod, t] : modules)
      if (mod == m) return t;
    return 0;
  }
};

/// The running engine: the clock, the scenes, the modules and the frame loop.
/// There is one world at a time (World::Current()); tests make one per case.
///
/// Frame order (Step):
///  1. module PlatformEvents
///  2. physics steps due: OnPhysicsStep, module PhysicsStep, then routines waiting
///     for a physics step
///  3. OnStart for behaviours not yet started, then OnFrame, in creation order
///  4. routines waiting for seconds or the next frame
///  5. module Simulate (navigation, animators with events and IK, particles)
///  6. OnAfterFrame
///  7. module LateSimulate (tweens)
///  8. module Render
///  9. routines waiting for the end of the frame
/// 10. delayed and end-of-frame removals, then scene activation
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  SceneManager& Scenes() { return *scenes_; }
  AppNotices& Notices() { return notices_; }
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }

  /// One frame of `realDelta` seconds.
  void Step(float realDelta);
  /// Headless stepping: `frames` frames of `realDelta` seconds each.
  void RunFrames(int frames, float realDelta = 1.0f / 60.0f);
  bool InFrame() const { return inFrame_; }

  /// Finds a node by name in the active scene, then the persistent one.
  Node* Find(std::string_view name) const;
  Node* FindWithTag(std::string_view tag) const;
  std::vector<Node*> FindAllWithTag(std::string_view tag) const;

  /// The module of type M, created on first use. The world owns it. After the
  /// first look-up an index read (gameplay asks for modules many times a frame).
  template <class M>
  M& GetModule() {
    if (M* found = LookUpModule<M>()) return *found;
    auto owned = std::make_unique<M>(*this);
    M& ref = *owned;
    AddModule(std::move(owned));
    return ref;
  }
  template <class M>
  M* FindModule() const {
    return LookUpModule<M>();
  }
  void AddModule(std::unique_ptr<Module> module);

  RoutineScheduler& Routines() { return *routines_; }
  /// Stage and module times of the last frame.
  const FrameProfile& LastFrameProfile() const { return profile_; }
  /// Turns frame profiling on or off (off by default); takes effect from the next frame.
  void SetProfiling(bool on) { profiling_ = on; }
  bool Profiling() const { return profiling_; }
  int BehaviourCount() const;

 private:
  friend class Component;
  friend class Node;
  friend class Scene;
  friend class SceneManager;

  void Register(Behaviour& b);
  void Unregister(Behaviour& b);
  void QueueRemoval(Node* node, Component* component, double dueGameTime);
  void Graveyard(std::unique_ptr<Node> node);
  void Graveyard(std::unique_ptr<Component> component);
  void ProcessRemovals();
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);
  /// Tells every module that `scene` has been built.
  void SceneBuilt(Scene& scene);
  /// Hands a staged scene to every module to prepare from.
  void PrepareScene(const Scene& scene);
  /// One slice of every module's preparation; the least advanced module's share.
  float PrepareStep();
  const std::vector<Module*>& StageModules();
  /// The modules as they are now, for hooks that may bring in more modules.
  std::vector<Module*> ModuleSnapshot() const;
  template <class Call>
  void RunStage(Call call);

  // Each module type's slot in moduleCache_, numbered on first use in the process.
  static size_t NextModuleKey();
  template <class M>
  static size_t ModuleKey() {
    static const size_t key = NextModuleKey();
    return key;
  }
  // The first module that is an M, as the search of modules_ finds it; the search
  // runs once per type until a module is added (which may come first in the order).
  template <class M>
  M* LookUpModule() const {
    const size_t key = ModuleKey<M>();
    if (key < moduleCache_.size() && moduleCache_[key]) return static_cast<M*>(moduleCache_[key]);
    for (auto& m : modules_)
      if (auto* p = dynamic_cast<M*>(m.get())) {
        if (moduleCache_.size() <= key) moduleCache_.resize(key + 1, nullptr);
        moduleCache_[key] = p;
        return p;
      }
    return nullptr;
  }

  Clock clock_;
  AppNotices notices_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::unique_ptr<Module>> modules_;
  mutable std::vector<void*> moduleCache_;  // by ModuleKey: the module as an M*, or null
  // The modules a stage calls, taken when the stage begins: a module first used
  // inside a stage (a click handler playing a sound) joins from the next stage
  // instead of growing the list that is being walked.
  std::vector<Module*> stageModules_;
  bool modulesChanged_ = false;
  std::vector<Behaviour*> behaviours_;  // creation order; nullptr where one was removed
  bool behavioursDirty_ = false;
  struct PendingRemoval {
    Ref<Node> node;
    Ref<Component> component;
    double due;
  };
  std::vector<PendingRemoval> removals_;
  std::vector<std::unique_ptr<Node>> deadNodes_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  double physicsAccumulator_ = 0;
  bool inFrame_ = false;
  World* previous_ = nullptr;
  FrameProfile profile_;
  bool profiling_ = false;
  /// The real clock while profiling, else 0 (no clock read).
  double ProfileNow() const;
};

/// The current world's clock; shorthand for gameplay code.
inline Clock& Time() { return World::Current().Time(); }

}  // namespace Engine
