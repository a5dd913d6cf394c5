#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class World;

/// Builds the content of one scene into an empty Scene.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

/// A scene load in progress. Progress climbs from 0 toward 0.9 over a few frames;
/// it waits at 0.9 while allowSceneActivation is false. Once allowed, the new scene
/// replaces the old one at the end of that frame, progress becomes 1 and isDone true.
struct SceneLoad {
  int buildIndex = -1;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
};

/// The build list and scene switching. Index 0 is the menu, the rest locations.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  void SetBuildList(std::vector<SceneEntry> entries);
  int SceneCount() const { return static_cast<int>(entries_.size()); }
  const std::string& SceneName(int index) const { return entries_.at(index).name; }

  /// Replaces the active scene with a fresh build of `index` at the end of this
  /// frame (at once when called outside a frame). A bad index logs an error and
  /// does nothing.
  void LoadScene(int index);
  /// Starts a background load; a second call replaces a load still in flight.
  /// Returns nullptr (and logs) for a bad index.
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  int ActiveSceneIndex() const;

  /// Called after every load, reloads of the same scene included. Listeners are
  /// engine-level services (the game's own notice goes through its event bus).
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int token);

  /// Frame-loop stage 10: advances a background load and activates a due scene.
  void EndOfFrame();

 private:
  void Activate(int index);
  bool CheckIndex(int index, const char* what) const;

  World& world_;
  std::vector<SceneEntry> entries_;
  std::shared_ptr<SceneLoad> pending_;
  int pendingImmediate_ = -1;
  std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
  int nextToken_ = 1;
};

}  // namespace Engine
