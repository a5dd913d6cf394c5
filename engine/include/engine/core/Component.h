#pragma once
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace Engine {

class Node;
class World;

/// A piece of data or behaviour attached to one node, which owns it. A component
/// is "live" while it is enabled and its node is active in the hierarchy; the
/// hooks below fire on the edges of that state. Engine components (colliders,
/// audio sources, widgets) use them to join and leave their module.
class Component : public Object {
 public:
  Component() = default;
  /// Copies values only: the copy belongs to no node until it is attached.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on a node that is active in the hierarchy.
  bool IsLive() const { return live_; }
  /// IsLive, or, in a staged scene (Scene::Staged), whether it will be live once
  /// the scene is built for real: what readers of a staged scene ask instead.
  bool WouldBeLive() const;

  /// Removes this component at the end of the frame.
  void Remove();

  /// Lists the component's editable fields (see FieldVisitor).
  virtual void VisitFields(FieldVisitor&) {}
  /// Corrects edited values; runs whenever a scene builder or a file sets them.
  virtual void Validate() {}

 protected:
  /// Once, the first time the node is active in the hierarchy (even if disabled).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// When the component or its node is removed, after OnDisable.
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Scene;
  friend class World;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  void UpdateLive();
  void Destroy();

  Node* node_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool created_ = false;
  bool destroyed_ = false;
  bool removeQueued_ = false;
};

}  // namespace Engine
