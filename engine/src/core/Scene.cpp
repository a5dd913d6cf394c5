/*
 * Owns a scene's nodes in one flat table, while roots_ and the child lists hold plain pointers
 * that form the tree. A node remembers its table index, so Release needs no search. Spawning
 * copies a subtree under an inactive root, points references between the originals at their
 * copies, and only then attaches and activates the root. Single look-ups walk the tree from the
 * roots, whereas listing or counting by tag scans the table.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Scene::Scene(World& world, std::string name, int buildIndex, bool staged)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex), staged_(staged) {}

Scene::~Scene() { Clear(); }

void Scene::Adopt(std::unique_ptr<Node> node) {
  node->scene_ = this;
  node->sceneSlot_ = nodes_.size();
  nodes_.push_back(std::move(node));
}

// The node must belong to this scene. The last entry fills the gap: of five nodes, releasing slot
// 1 moves the node in slot 4 there and updates its sceneSlot_. When the node is itself last, the
// move is skipped, as its entry is already null and must not be dereferenced.
std::unique_ptr<Node> Scene::Release(Node& node) {
  size_t slot = node.sceneSlot_;
  std::unique_ptr<Node> owned = std::move(nodes_[slot]);
  if (slot + 1 != nodes_.size()) {
    nodes_[slot] = std::move(nodes_.back());
    nodes_[slot]->sceneSlot_ = slot;
  }
  nodes_.pop_back();
  return owned;
}

void Scene::AddRoot(Node& n) { roots_.push_back(&n); }
void Scene::RemoveRoot(Node& n) {
  auto it = std::find(roots_.begin(), roots_.end(), &n);
  if (it != roots_.end()) roots_.erase(it);
}

Node& Scene::CreateNode(std::string name, Node* parent) {
  auto owned = std::unique_ptr<Node>(new Node(*this, std::move(name)));
  Node& n = *owned;
  Adopt(std::move(owned));
  if (parent && parent->scene_ == this) {
    n.parent_ = parent;
    parent->children_.push_back(&n);
  } else {
    if (parent) Log::Error("Scene: CreateNode was given a parent from another scene; the node is made a root.");
    AddRoot(n);
  }
  n.RefreshActiveInHierarchy();
  return n;
}

namespace {
// Packs both halves of the id without overlap: index 2 with generation 3 gives 0x0000000200000003.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<uint64_t, Object*>& map) : map_(map) {}
  using FieldVisitor::Visit;
  // References to objects outside the copied subtree are not in the map and keep their target.
  void Visit(const char*, RefBase& ref) override {
    auto it = map_.find(Key(ref.Id()));
    if (it != map_.end()) ref.Rebind(it->second);
  }

 private:
  const std::unordered_map<uint64_t, Object*>& map_;
};
}  // namespace

Node& Scene::SpawnDormant(const Node& original, Node* parent) {
  std::unordered_map<uint64_t, Object*> map;
  std::vector<Component*> copies;

  // Build the copy under an inactive root so that no hook runs before every
  // handle has been remapped.
  struct Cloner {
    Scene& scene;
    std::unordered_map<uint64_t, Object*>& map;
    std::vector<Component*>& copies;
    Node& Copy(const Node& src, Node* parent, bool root) {
      Node& dst = scene.CreateNode(root ? src.name + "(Clone)" : src.name, parent);
      // Only the root is forced inactive; children keep their own flag, so activating the root
      // later restores the original's pattern.
      dst.SetActive(root ? false : src.activeSelf_);
      dst.tag = src.tag;
      dst.layer = src.layer;
      dst.localPosition_ = src.localPosition_;
      dst.localRotation_ = src.localRotation_;
      dst.localScale_ = src.localScale_;
      dst.TouchPlacement();
      map[Key(src.Id())] = &dst;
      for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> copy = c->cloner_ ? c->cloner_(*c) : nullptr;
        if (!copy) {
          Log::Error("Scene: a component of '" + src.name +
                     "' cannot be copied by Spawn; give its type a copy constructor.");
          continue;
        }
        map[Key(c->Id())] = copy.get();
        copies.push_back(copy.get());
        copy->node_ = &dst;
        copy->cloner_ = c->cloner_;
        dst.components_.push_back(std::move(copy));
      }
      for (const Node* child : src.children_) Copy(*child, &dst, false);
      return dst;
    }
  } cloner{*this, map, copies};

  // Copied without a parent and attached at the end. If the parent lies inside the original,
  // attaching first would add the copy to a child list that the recursion is about to walk.
  Node& root = cloner.Copy(original, nullptr, true);
  RemapVisitor remap(map);
  // Needs the finished map, since a component may refer to a node or component that was copied
  // after it.
  for (Component* c : copies) c->VisitFields(remap);
  if (parent) root.SetParent(parent, false);
  return root;
}

Node& Scene::Spawn(const Node& original, Node* parent) {
  Node& n = SpawnDormant(original, parent);
  n.SetActive(true);
  return n;
}

Node& Scene::Spawn(const Node& original, Vector3 position, Quaternion rotation, Node* parent) {
  // Placed before activation so that OnCreate sees the final pose.
  Node& n = SpawnDormant(original, parent);
  n.SetPosition(position);
  n.SetRotation(rotation);
  n.SetActive(true);
  return n;
}

// Depth first, a node before its children, so the first match in that order wins. Without
// includeInactive, an inactive node's whole subtree is skipped.
static Node* FindIn(const std::vector<Node*>& list, std::string_view name, bool includeInactive) {
  for (Node* n : list) {
    if (!includeInactive && !n->ActiveInHierarchy()) continue;
    if (n->name == name) return n;
    if (Node* d = FindIn(n->Children(), name, includeInactive)) return d;
  }
  return nullptr;
}

Node* Scene::Find(std::string_view name) const { return FindIn(roots_, name, false); }
Node* Scene::FindIncludingInactive(std::string_view name) const { return FindIn(roots_, name, true); }

static Node* FindTagIn(const std::vector<Node*>& list, std::string_view tag) {
  for (Node* n : list) {
    if (!n->ActiveInHierarchy()) continue;
    if (n->tag == tag) return n;
    if (Node* d = FindTagIn(n->Children(), tag)) return d;
  }
  return nullptr;
}

Node* Scene::FindWithTag(std::string_view tag) const { return FindTagIn(roots_, tag); }

// The table holds exactly the nodes of the tree, removed ones leave it at once,
// and walking it reads each node once in a row instead of chasing child lists.
std::vector<Node*> Scene::FindAllWithTag(std::string_view tag) const {
  // Results follow table order, which Release changes when it fills a gap, so callers cannot count
  // on tree order.
  std::vector<Node*> out;
  for (const auto& n : nodes_)
    if (n->tag == tag && n->ActiveInHierarchy()) out.push_back(n.get());
  return out;
}

int Scene::CountWithTag(std::string_view tag) const {
  int count = 0;
  for (const auto& n : nodes_)
    if (n->tag == tag && n->ActiveInHierarchy()) ++count;
  return count;
}

// Ends only because RemoveNow takes the node out of roots_. The list is read afresh each round, as
// removal hooks may change it.
void Scene::Clear() {
  while (!roots_.empty()) roots_.back()->RemoveNow();
}

}  // namespace Engine
