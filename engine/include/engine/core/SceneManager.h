#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class World;

/// Share of a background load's progress (out of the 0.9 before activation) given
/// to running the builder into the staged scene; the modules' preparation has the rest.
inline constexpr float kSceneLoadBuildShare = 0.05f;

/// Builds the content of one scene into an empty Scene.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

/// A scene load in progress; progress is the share of the work done. At the end of
/// the frame after the request the builder runs into a staged scene (Scene::Staged)
/// and the modules start preparing from it (the navigation mesh, a slice a frame:
/// Module::PrepareScene); progress climbs with their work and reaches 0.9 when
/// everything is ready. It waits there while allowSceneActivation is false. Once
/// allowed, at the end of that frame the new scene replaces the old one, built
/// again for real (a builder is quick; what the modules prepared is taken over),
/// progress becomes 1 and isDone true.
struct SceneLoad {
  int buildIndex = -1;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;

  /// How much of the work before activation is done, 0 to 1 (progress over 0.9):
  /// what a loading screen shows.
  float ReadyShare() const { return progress >= 0.9f ? 1.0f : progress / 0.9f; }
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
  /// The background load in flight, or nullptr: for loading screens that did not
  /// start the load themselves.
  std::shared_ptr<const SceneLoad> PendingLoad() const { return pending_; }
  int ActiveSceneIndex() const;

  /// Called after every load, reloads of the same scene included. Listeners are
  /// engine-level services (the game's own notice goes through its event bus).
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int token);

  /// Frame-loop stage 10: advances a background load and activates a due scene.
  void EndOfFrame();

 private:
  friend class World;
  void Activate(int index);
  /// Advances the background load's preparation by one frame's slice.
  void Prepare();
  bool CheckIndex(int index, const char* what) const;

  World& world_;
  std::vector<SceneEntry> entries_;
  std::shared_ptr<SceneLoad> pending_;
  // The pending load's staged build, while the modules prepare from it.
  std::unique_ptr<Scene> staged_;
  bool prepared_ = false;
  int pendingImmediate_ = -1;
  std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
  int nextToken_ = 1;
};

}  // namespace Engine
