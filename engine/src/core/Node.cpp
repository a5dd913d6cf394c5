/*
 * Keeps the node tree: links, activity, placement, components and removal. World placement is
 * computed from local values up the parent chain, while activity is cached per node and pushed
 * down to the children. A linked node is listed either among its parent's children or among its
 * scene's roots, so relinking has to update both sides. The scene owns its nodes, and removed ones
 * go to the world's graveyard instead of being deleted on the spot.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

Node::Node(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}
Node::~Node() = default;

World& Node::GetWorld() const { return scene_->GetWorld(); }

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && !destroyed_;
  // The children depend on this flag alone from above, so if it has not changed the whole subtree
  // can be skipped.
  if (now == activeInHierarchy_) return;
  // Stored before the loops, because components and children read it to work out their own state.
  activeInHierarchy_ = now;
  // Hooks may add components or children; index so that growth is safe.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->UpdateLive();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}


void Node::SetParent(Node* parent, bool keepWorld) {
  if (parent == parent_ || destroyed_) return;
  // A cycle would make every walk up the parents endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Node: cannot parent '" + name + "' under itself or one of its descendants.");
    return;
  }
  // Taken before unlinking, as these values depend on the old parent.
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene_->RemoveRoot(*this);
  }
  if (parent && parent->scene_ != scene_) MoveSubtree(*scene_, *parent->scene_);
  parent_ = parent;
  TouchPlacement();
  if (parent_) parent_->children_.push_back(this);
  else scene_->AddRoot(*this);

  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
    // World scale 6 under a parent of scale 2 gives local scale 3. Where the parent's scale is
    // almost zero, the world value is used as it is rather than divided.
    auto div = [](float a, float b) { return std::fabs(b) < Epsilon ? a : a / b; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // Comes last so that enable and disable hooks see the final links and placement.
  RefreshActiveInHierarchy();
}

// Hands over ownership of the node and everything below it. Root lists are not touched; the
// callers see to those.
void Node::MoveSubtree(Scene& from, Scene& to) {
  to.Adopt(from.Release(*this));
  for (Node* c : children_) c->MoveSubtree(from, to);
}

int Node::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the index is the final position: moving A to 2 in A B C leaves B
  // C, and A goes in at the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// Follows names split by slashes, so "arm/hand" finds hand under arm. Each step takes the first
// child of that name and does not try a later namesake if the rest of the path fails. An empty
// path gives null.
Node* Node::FindChild(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : n->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n == this ? nullptr : const_cast<Node*>(n);
}

// Searches depth first: everything below one child is tried before its next sibling.
Node* Node::FindDescendant(std::string_view n) const {
  for (Node* c : children_) {
    if (c->name == n) return c;
    if (Node* d = c->FindDescendant(n)) return d;
  }
  return nullptr;
}

// Scales, rotates, then shifts, and repeats this for each parent. At position 1 with scale 2 and
// no rotation, local x = 3 becomes 7; InverseTransformPoint undoes it as (7 - 1) / 2 = 3.
Vector3 Node::TransformPoint(Vector3 local) const {
  Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(q) : q;
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
  Vector3 q = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 r = localRotation_.Inverse() * (q - localPosition_);
  // An axis scaled to nothing cannot be inverted, so its coordinate becomes 0.
  auto div = [](float a, float b) { return std::fabs(b) < Epsilon ? 0.0f : a / b; };
  return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vector3 Node::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetPosition(Vector3 p) { PlaceLocal(parent_ ? parent_->InverseTransformPoint(p) : p, localRotation_); }

Quaternion Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(Quaternion q) {
  // Normalizing keeps rounding errors from building up over repeated turns.
  PlaceLocal(localPosition_, (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized());
}

void Node::SetLocalScale(Vector3 s) {
  if (std::memcmp(&s, &localScale_, sizeof s) == 0) return;
  localScale_ = s;
  TouchPlacement();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate below a rotated node
// with uneven scale.
Vector3 Node::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Node::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - Position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation stays.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

void Node::AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner) {
  Component* raw = c.get();
  raw->node_ = this;
  raw->cloner_ = cloner;
  components_.push_back(std::move(c));
  // Runs last because it may call OnCreate and OnEnable, which need the node link and may add more
  // components.
  raw->UpdateLive();
}

void Node::Remove() {
  if (destroyed_ || removeQueued_) return;
  removeQueued_ = true;
  GetWorld().QueueRemoval(this, nullptr, GetWorld().Time().gameTime);
}

void Node::RemoveAfter(float seconds) {
  if (destroyed_) return;
  // Leaves removeQueued_ unset, so a later Remove can still act sooner. Negative delays count as
  // zero.
  GetWorld().QueueRemoval(this, nullptr, GetWorld().Time().gameTime + std::max(0.0f, seconds));
}

void Node::RemoveNow() {
  if (destroyed_) return;
  World& world = GetWorld();
  // Hooks run while the node is still linked, so OnDestroy can reach the parent. destroyed_ is
  // already set by then, which stops SetParent from relinking the node.
  DestroyRecursive();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    TouchPlacement();
  } else {
    scene_->RemoveRoot(*this);
  }
  // Descendants stay linked to this node and go to the graveyard with it.
  world.Graveyard(scene_->Release(*this));
}

void Node::DestroyRecursive() {
  // Top down: a parent's components are disabled and destroyed while its
  // children still exist, so an owner can still reach what it owns in OnDestroy
  // (a manager unsubscribing its elements, say).
  destroyed_ = true;
  if (activeInHierarchy_) {
    activeInHierarchy_ = false;
    // All of the node's components are disabled before the first is destroyed, so no OnDestroy
    // here runs beside a component that is still live.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->UpdateLive();
  }
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Destroy();
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i];
    c->DestroyRecursive();
    // Children are owned by the scene's table; hand them over to the graveyard too.
    GetWorld().Graveyard(scene_->Release(*c));
  }
  ReleaseId();
}

void Node::MakePersistent() {
  if (parent_) {
    Log::Error("Node: only a root node can be made persistent; '" + name + "' has a parent.");
    return;
  }
  Scene& persistent = GetWorld().PersistentScene();
  // A staged build is a copy for preparing from; the real build makes it persistent.
  if (scene_ == &persistent || scene_->Staged()) return;
  // MoveSubtree changes ownership only, so the root entry is taken from the old scene and added to
  // the persistent one by hand.
  scene_->RemoveRoot(*this);
  MoveSubtree(*scene_, persistent);
  persistent.AddRoot(*this);
}

}  // namespace Engine
