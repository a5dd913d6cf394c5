#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace Engine {

class World;

/// Owns a set of nodes. The world holds two scenes at a time: the active one
/// (replaced by scene loads) and the persistent one (kept for the whole run).
class Scene {
 public:
  /// A staged scene (see Staged) is made only by a background load.
  Scene(World& world, std::string name, int buildIndex, bool staged = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  /// Index in the build list; -1 for the persistent scene and for scratch scenes.
  int BuildIndex() const { return buildIndex_; }
  World& GetWorld() const { return *world_; }
  /// Built off stage by a background load, for the modules to prepare from
  /// (Module::PrepareScene): its nodes and components exist with their values, but
  /// no component ever comes alive in it (no hook runs, nothing joins a module,
  /// nothing runs), and the world's finds do not look into it.
  bool Staged() const { return staged_; }

  /// A new, active node at the origin (under `parent` if given, which must be in
  /// this scene).
  Node& CreateNode(std::string name, Node* parent = nullptr);
  /// A copy of `original` (a template or a live node, from any scene) with its
  /// whole hierarchy and every component's current values. Handles that point
  /// inside the copied hierarchy are remapped to the copy; others are kept. The
  /// copy's root is named after the original plus "(Clone)" and is active: a
  /// template is kept inactive only so that it does not run itself.
  Node& Spawn(const Node& original, Node* parent = nullptr);
  Node& Spawn(const Node& original, Vector3 position, Quaternion rotation, Node* parent = nullptr);

  const std::vector<Node*>& Roots() const { return roots_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }

  /// First node with this name that is active in the hierarchy.
  Node* Find(std::string_view name) const;
  Node* FindIncludingInactive(std::string_view name) const;
  /// First node with this tag that is active in the hierarchy (a walk of the tree).
  Node* FindWithTag(std::string_view tag) const;
  /// Every node with this tag that is active in the hierarchy, in no particular
  /// order. One pass over the scene's table of nodes (not a walk of the tree), so
  /// a few microseconds for a location's couple of thousand nodes: affordable once
  /// a frame, not per object.
  std::vector<Node*> FindAllWithTag(std::string_view tag) const;
  /// How many FindAllWithTag would return, without building the list.
  int CountWithTag(std::string_view tag) const;
  /// Every live component of type T in the scene (active nodes only unless asked).
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Node* r : roots_)
      for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  /// Removes every node now (used when the scene is unloaded).
  void Clear();

 private:
  friend class Node;
  friend class World;
  Node& SpawnDormant(const Node& original, Node* parent);
  void Adopt(std::unique_ptr<Node> node);
  std::unique_ptr<Node> Release(Node& node);
  void AddRoot(Node& n);
  void RemoveRoot(Node& n);

  World* world_;
  std::string name_;
  int buildIndex_;
  bool staged_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
};

}  // namespace Engine
