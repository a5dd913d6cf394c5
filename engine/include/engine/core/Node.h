#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Scene;
class World;

/// A scene object: a name, a tag, a physics layer, an active flag, a transform
/// in a hierarchy, and the components it owns. Nodes are made by a Scene
/// (Scene::CreateNode, Scene::Spawn) and belong to it; hold them by Ref<Node>.
///
/// Transform: local position, rotation and scale relative to the parent; world
/// values are composed on demand from the parent chain (cost grows with depth).
class Node final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Scene& GetScene() const { return *scene_; }
  World& GetWorld() const;

  // --- activity -----------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ------------------------------------------------------------------
  Node* Parent() const { return parent_; }
  const std::vector<Node*>& Children() const { return children_; }
  Node* Root();
  /// Re-parents (nullptr detaches). keepWorld keeps the world placement; otherwise
  /// the local values stay and the world placement follows the new parent.
  void SetParent(Node* parent, bool keepWorld = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Node& ancestor) const;
  /// A direct child by name, or a path of names joined by '/'; inactive ones included.
  Node* FindChild(std::string_view path) const;
  /// The first descendant (depth first) with this name; inactive ones included.
  Node* FindDescendant(std::string_view name) const;

  // --- transform --------------------------------------------------------------------
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { PlaceLocal(p, localRotation_); }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { PlaceLocal(localPosition_, q.Normalized()); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { PlaceLocal(localPosition_, Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  /// The world scale, ignoring any shear from rotated non-uniform parents.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
  /// Turns forward toward a world point.
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());
  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  /// Rotates by Euler degrees about the local axes.
  void RotateLocal(Vector3 euler) { SetLocalRotation(localRotation_ * Quaternion::Euler(euler)); }

  /// Placement stamps: every change of a node's local position, rotation, scale or
  /// parent takes the next value of one process-wide clock. A holder of a world pose
  /// (physics, drawing) keeps the clock's value from when it read the pose and asks
  /// PlacementChangedSince(it) later: integer compares up the parent chain, no
  /// transform maths. Setting a value equal to the current one is no change.
  static uint64_t PlacementClock() { return placementClock_; }
  bool PlacementChangedSince(uint64_t stamp) const {
    for (const Node* n = this; n; n = n->parent_)
      if (n->placementStamp_ > stamp) return true;
    return false;
  }

  // --- components ----------------------------------------------------------------------
  /// Adds a component. `configure` (optional) sets its values before anything
  /// runs, as a scene editor would; then Validate() corrects them, and OnCreate and
  /// OnEnable follow if the node is active.
  template <class T, class Configure>
  T& AddComponent(Configure&& configure);
  template <class T>
  T& AddComponent() {
    return AddComponent<T>([](T&) {});
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// This node, then its ancestors. Inactive ones only with includeInactive.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// This node, then its descendants depth first. Inactive ones only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The same into `out` (cleared first): a caller that keeps `out` from frame to
  /// frame asks every frame without allocating.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- removal -----------------------------------------------------------------------------
  /// Removes this node and its descendants at the end of the frame.
  void Remove();
  /// Removes it now: hooks run, handles read empty; memory is freed at the end of the frame.
  void RemoveNow();
  /// Removes it after this many seconds of game time.
  void RemoveAfter(float seconds);
  /// Moves a root node to the world's persistent scene, which outlives scene loads.
  /// In a staged scene (Scene::Staged) it stays where it is.
  void MakePersistent();

 private:
  friend class Scene;
  friend class World;
  friend class Component;
  Node(Scene& scene, std::string name);

  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
  // Bit for bit, so that a -0 written over a 0 is still stored as before.
  void PlaceLocal(Vector3 p, Quaternion q) {
    if (std::memcmp(&p, &localPosition_, sizeof p) == 0 && std::memcmp(&q, &localRotation_, sizeof q) == 0) return;
    localPosition_ = p;
    localRotation_ = q;
    TouchPlacement();
  }
  void TouchPlacement() { placementStamp_ = ++placementClock_; }
  void AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner);
  void RefreshActiveInHierarchy();
  void DestroyRecursive();
  void MoveSubtree(Scene& from, Scene& to);
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c);

  Scene* scene_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  uint64_t placementStamp_ = ++placementClock_;
  static inline uint64_t placementClock_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool removeQueued_ = false;
  size_t sceneSlot_ = 0;  // index in the owning scene's table
};

// ---- templates -------------------------------------------------------------------------------

template <class T>
std::unique_ptr<Component> Node::CloneAs(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}

template <class T, class Configure>
T& Node::AddComponent(Configure&& configure) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  auto owned = std::make_unique<T>();
  T& ref = *owned;
  ref.node_ = this;
  configure(ref);
  ref.Validate();
  AttachComponent(std::move(owned), &Node::CloneAs<T>);
  return ref;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!includeInactive && !n->activeInHierarchy_) continue;
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Node* c : children_)
    if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Node* c : children_)
    for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  AppendComponentsInChildren(out, includeInactive);
}

template <class T>
void Node::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Node* c : children_) c->AppendComponentsInChildren(out, includeInactive);
}

}  // namespace Engine
