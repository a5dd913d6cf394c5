#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }

bool SceneManager::CheckIndex(int index, const char* what) const {
  if (index >= 0 && index < SceneCount()) return true;
  Log::Error(std::string("SceneManager: ") + what + " was asked for scene " + std::to_string(index) +
             ", but the build list has " + std::to_string(SceneCount()) +
             " scenes; use an index from 0 to SceneCount() - 1.");
  return false;
}

void SceneManager::LoadScene(int index) {
  if (!CheckIndex(index, "LoadScene")) return;
  if (world_.InFrame()) pendingImmediate_ = index;
  else Activate(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
  if (!CheckIndex(index, "LoadSceneAsync")) return nullptr;
  if (pending_ && !pending_->isDone) pending_->progress = 0;  // the old handle never completes
  staged_.reset();
  prepared_ = false;
  pending_ = std::make_shared<SceneLoad>();
  pending_->buildIndex = index;
  return pending_;
}

int SceneManager::ActiveSceneIndex() const { return world_.active_->BuildIndex(); }

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  listeners_.emplace_back(nextToken_, std::move(listener));
  return nextToken_++;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
  std::erase_if(listeners_, [token](auto& p) { return p.first == token; });
}

void SceneManager::EndOfFrame() {
  if (pendingImmediate_ >= 0) {
    int index = pendingImmediate_;
    pendingImmediate_ = -1;
    Activate(index);
  }
  if (!pending_) return;
  if (!prepared_) {
    Prepare();
    return;
  }
  if (!pending_->allowSceneActivation) return;
  std::shared_ptr<SceneLoad> load = std::move(pending_);
  prepared_ = false;
  Activate(load->buildIndex);
  load->progress = 1.0f;
  load->isDone = true;
}

void SceneManager::Prepare() {
  const int index = pending_->buildIndex;
  if (!staged_) {
    // The builder runs twice (here and at activation), which costs little: what is
    // costly is derived from the content, and that is what the frames in between
    // are for. Building the real scene only at activation keeps every hook in the
    // same order as an immediate load.
    staged_ = std::make_unique<Scene>(world_, entries_[index].name, index, /*staged=*/true);
    if (entries_[index].build) entries_[index].build(*staged_);
    world_.PrepareScene(*staged_);
    pending_->progress = 0.9f * kSceneLoadBuildShare;
    return;
  }
  const float done = world_.PrepareStep();
  pending_->progress = 0.9f * (kSceneLoadBuildShare + (1 - kSceneLoadBuildShare) * done);
  if (done < 1) return;
  pending_->progress = 0.9f;
  prepared_ = true;
  staged_.reset();
}

void SceneManager::Activate(int index) {
  world_.ReplaceActiveScene(std::make_unique<Scene>(world_, entries_[index].name, index));
  if (entries_[index].build) entries_[index].build(world_.ActiveScene());
  world_.SceneBuilt(world_.ActiveScene());
  // Copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (auto& [token, l] : listeners) l(world_.ActiveScene());
}

}  // namespace Engine
