/*
 * Drives the game frame: Step advances the clock, runs the module stages, behaviours and routines
 * in a fixed order, and leaves removals and scene activation to the end. Unregistered behaviours
 * leave a null in their list, which ProcessRemovals later closes up, so loops over it keep their
 * indices. Removed nodes and components are parked in dead lists and destroyed together at a point
 * where no such loop is using them. Constructing a world makes it current, and destroying it
 * brings back the previous one.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
World* g_current = nullptr;
}

World::World()
    : persistent_(std::make_unique<Scene>(*this, "Persistent", -1)),
      active_(std::make_unique<Scene>(*this, "Empty", -1)),
      scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>()),
      previous_(g_current) {
  // Set after previous_ has saved the outer world. Nested worlds must be destroyed in reverse
  // order of creation, or an outer pointer could be restored to a world that is gone.
  g_current = this;
}

World::~World() {
  World* outer = previous_;
  g_current = this;  // hooks that run during teardown still see this world
  scenes_->staged_.reset();  // a load in flight: its staged nodes leave with the world
  // Scenes are emptied while routines and modules still exist, because removal hooks may use them.
  // The Scene objects themselves stay until the modules are gone.
  active_->Clear();
  persistent_->Clear();
  deadComponents_.clear();
  deadNodes_.clear();
  routines_.reset();
  // Modules go last: components leave their modules while they are destroyed.
  // A module's teardown may look others up: never through a slot of one gone.
  while (!modules_.empty()) {
    moduleCache_.clear();
    modules_.pop_back();
  }
  moduleCache_.clear();
  active_.reset();
  persistent_.reset();
  g_current = outer;
}

World& World::Current() {
  if (!g_current) {
    Log::Error("World: no world exists; create an Engine::World before using scenes or time.");
    std::abort();
  }
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

// The counter is shared by the whole program, not kept per world.
size_t World::NextModuleKey() {
  static size_t next = 0;
  return next++;
}

void World::AddModule(std::unique_ptr<Module> module) {
  moduleCache_.clear();
  modules_.push_back(std::move(module));
  modulesChanged_ = true;
  // Stable, so modules of equal order run as added: orders 10 and 20 followed by another 10 give
  // the first 10, the new 10, then 20.
  std::stable_sort(modules_.begin(), modules_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void World::Register(Behaviour& b) {
  b.listIndex_ = behaviours_.size();
  behaviours_.push_back(&b);
}

void World::Unregister(Behaviour& b) {
  // The check makes a second call harmless: listIndex_ is by then the largest size_t and fails the
  // range test.
  if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b) {
    behaviours_[b.listIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  b.listIndex_ = static_cast<size_t>(-1);
}

int World::BehaviourCount() const {
  return static_cast<int>(std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b; }));
}

void World::QueueRemoval(Node* node, Component* component, double due) {
  removals_.push_back({Ref<Node>(node), Ref<Component>(component), due});
}

void World::Graveyard(std::unique_ptr<Node> node) { deadNodes_.push_back(std::move(node)); }
void World::Graveyard(std::unique_ptr<Component> c) { deadComponents_.push_back(std::move(c)); }

void World::ProcessRemovals() {
  // Due times are in game time, so a delayed removal waits while timeScale is 0. The small margin
  // absorbs rounding.
  const double now = clock_.gameTime + 1e-9;
  // Removing may queue more removals (OnDestroy hooks); those wait for their turn.
  size_t n = removals_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied, because hooks run below may queue removals and reallocate the vector.
    PendingRemoval r = removals_[i];
    if (r.due > now) continue;
    removals_[i].due = -1;  // handled
    if (Node* node = r.node.Get()) {
      node->RemoveNow();
    } else if (Component* c = r.component.Get()) {
      Node& owner = c->GetNode();
      // The component is looked up in the list only after Destroy, since its hooks may have
      // changed that list and any earlier position.
      c->Destroy();
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        Graveyard(std::move(*it));
        list.erase(it);
      }
    }
  }
  // Also drops entries whose target went away by other means before they were due.
  std::erase_if(removals_, [](const PendingRemoval& r) { return r.due < 0 || (!r.node && !r.component); });
  deadComponents_.clear();
  deadNodes_.clear();
  if (behavioursDirty_) {
    // Erasing keeps the remaining order, so hooks still run in creation order; each listIndex_
    // must then be rewritten to match.
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
    behavioursDirty_ = false;
  }
}

const std::vector<Module*>& World::StageModules() {
  // Rebuilt only on the next call after a module was added, so the stage that added it goes on
  // over the old list.
  if (modulesChanged_) {
    stageModules_.clear();
    for (auto& m : modules_) stageModules_.push_back(m.get());
    modulesChanged_ = false;
  }
  return stageModules_;
}

// Returned by value so that callers can loop over it while a hook adds modules or causes the stage
// list to be rebuilt.
std::vector<Module*> World::ModuleSnapshot() const {
  std::vector<Module*> modules;
  for (auto& m : modules_) modules.push_back(m.get());
  return modules;
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  for (Module* m : ModuleSnapshot()) m->SceneUnloading(*active_);
  active_->Clear();
  // Keeps the old scene alive until the function returns, after the dead lists are cleared, as
  // dead nodes may still point to it.
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(scene);
  deadComponents_.clear();
  deadNodes_.clear();
}

void World::SceneBuilt(Scene& scene) {
  for (Module* m : ModuleSnapshot()) m->SceneBuilt(scene);
}

void World::PrepareScene(const Scene& scene) {
  for (Module* m : ModuleSnapshot()) m->PrepareScene(scene);
}

float World::PrepareStep() {
  // The module furthest behind sets the progress: 0.4 and 1 give 0.4. With no modules the result
  // is 1, which means done.
  float least = 1;
  for (Module* m : StageModules()) least = std::min(least, m->PrepareStep());
  return least;
}

namespace {
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double World::ProfileNow() const { return profiling_ ? Now() : 0; }

template <class Call>
void World::RunStage(Call call) {
  const std::vector<Module*>& modules = StageModules();
  if (!profiling_) {
    for (Module* m : modules) call(m);
    return;
  }
  if (profile_.modules.size() != modules.size()) {
    profile_.modules.resize(modules.size());
    for (size_t i = 0; i < modules.size(); ++i) profile_.modules[i] = {modules[i], 0};
  }
  for (size_t i = 0; i < modules.size(); ++i) {
    const double start = Now();
    call(modules[i]);
    // A module added by this very stage joins the profile from the next frame.
    if (i < profile_.modules.size() && profile_.modules[i].first == modules[i])
      profile_.modules[i].second += Now() - start;
  }
}

void World::Step(float realDelta) {
  const double frameStart = ProfileNow();
  for (auto& entry : profile_.modules) entry.second = 0;
  inFrame_ = true;
  // A negative delta counts as zero, and a long stall is cut to maxFrameDelta before any clock
  // sees it.
  realDelta = std::clamp(realDelta, 0.0f, clock_.maxFrameDelta);
  clock_.frameCount++;
  clock_.realDelta = realDelta;
  clock_.gameDelta = realDelta * clock_.timeScale;
  clock_.realTime += realDelta;
  clock_.gameTime += clock_.gameDelta;

  // 1. Platform events.
  double mark = ProfileNow();
  RunStage([](Module* m) { m->PlatformEvents(); });
  double t = ProfileNow();
  profile_.platform = t - mark;
  mark = t;

  // 2. Physics steps due. Inside them gameDelta reads as the step.
  physicsAccumulator_ += clock_.gameDelta;
  const float frameGameDelta = clock_.gameDelta;
  int steps = 0;
  // With a fixedStep of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next
  // frame. The margin keeps rounding from delaying a step that is exactly due.
  while (physicsAccumulator_ + 1e-9 >= clock_.fixedStep) {
    physicsAccumulator_ -= clock_.fixedStep;
    // Eight steps run at most; the ninth round throws away the remaining time instead of carrying
    // it over.
    if (++steps > 8) {  // a stalled frame must not snowball
      physicsAccumulator_ = 0;
      break;
    }
    clock_.inPhysicsStep = true;
    clock_.gameDelta = clock_.fixedStep;
    // The count is fixed up front and entries are read by index, since a hook may register
    // behaviours and reallocate the list.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->live_ && b->started_) b->OnPhysicsStep();
    }
    RunStage([this](Module* m) { m->PhysicsStep(clock_.fixedStep); });
    routines_->Resume(WaitKind::NextPhysicsStep, clock_);
    clock_.inPhysicsStep = false;
    clock_.gameDelta = frameGameDelta;
  }

  t = ProfileNow();
  profile_.physics = t - mark;
  mark = t;

  // 3. OnStart for new behaviours, then OnFrame, in creation order.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_ && !b->started_) {
      b->started_ = true;
      b->OnStart();
    }
  }
  // A separate loop, so that the OnStart hooks of this frame have all run before the first
  // OnFrame.
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_ && b->started_) b->OnFrame();
  }

  // 4. Routines waiting for seconds or the next frame.
  routines_->Resume(WaitKind::GameSeconds, clock_);

  t = ProfileNow();
  profile_.gameplay = t - mark;
  mark = t;

  // 5. Navigation, animators, particles.
  RunStage([this](Module* m) { m->Simulate(clock_.gameDelta, clock_.realDelta); });
  t = ProfileNow();
  profile_.simulate = t - mark;
  mark = t;

  // 6. OnAfterFrame.
  for (size_t i = 0, m = behaviours_.size(); i < m; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_ && b->started_) b->OnAfterFrame();
  }

  t = ProfileNow();
  profile_.gameplay += t - mark;
  mark = t;

  // 7. Tweens.
  RunStage([this](Module* m) { m->LateSimulate(clock_.gameDelta, clock_.realDelta); });
  t = ProfileNow();
  profile_.tweens = t - mark;
  mark = t;

  // 8. Render.
  RunStage([](Module* m) { m->Render(); });
  t = ProfileNow();
  profile_.render = t - mark;
  mark = t;

  // 9. End-of-frame routines.
  routines_->Resume(WaitKind::EndOfFrame, clock_);

  // 10. Removals, then scene activation.
  ProcessRemovals();
  // Cleared before EndOfFrame, so a scene activated there is built outside the frame.
  inFrame_ = false;
  scenes_->EndOfFrame();
  t = ProfileNow();
  profile_.endOfFrame = t - mark;
  profile_.total = t - frameStart;
}

void World::RunFrames(int frames, float realDelta) {
  for (int i = 0; i < frames; ++i) Step(realDelta);
}

// The active scene wins; the persistent one is searched only when it has no match.
Node* World::Find(std::string_view name) const {
  if (Node* n = active_->Find(name)) return n;
  return persistent_->Find(name);
}

Node* World::FindWithTag(std::string_view tag) const {
  if (Node* n = active_->FindWithTag(tag)) return n;
  return persistent_->FindWithTag(tag);
}

std::vector<Node*> World::FindAllWithTag(std::string_view tag) const {
  auto out = active_->FindAllWithTag(tag);
  auto more = persistent_->FindAllWithTag(tag);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

}  // namespace Engine
