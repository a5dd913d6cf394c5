// Triggers and contacts: the touching pairs read from Bullet's manifolds after a
// step, compared with the last step's, and the behaviours told of each change.
#include "physics/WorldImpl.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Engine::PhysicsDetail {

// Orders by the colliders' ids and then by trigger. CollectPairs needs one fixed order both to
// bring duplicates together and to walk two lists side by side.
bool WorldImpl::Pair::operator<(const Pair& o) const {
  const ObjectId a0 = a.Id(), b0 = b.Id(), a1 = o.a.Id(), b1 = o.b.Id();
  if (a0.index != a1.index) return a0.index < a1.index;
  if (a0.generation != a1.generation) return a0.generation < a1.generation;
  if (b0.index != b1.index) return b0.index < b1.index;
  if (b0.generation != b1.generation) return b0.generation < b1.generation;
  return trigger < o.trigger;
}

void WorldImpl::CollectPairs() {
  // Solid contacts count from 1 cm apart, so that a body resting on the ground
  // does not flicker in and out of touch; triggers count on real overlap.
  constexpr float kContactSlop = 0.01f;
  pairs_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet can keep a manifold for two objects that are merely near each other, so one without
    // points is no touch.
    if (points == 0) continue;
    auto* i0 = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
    auto* i1 = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
    if (!i0 || !i1) continue;
    const bool trigger = i0->trigger || i1->trigger;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      // The point's child index picks the collider inside a compound, so one body can yield
      // several pairs.
      Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The smaller index goes first, so A with B and B with A become the same pair whichever way
      // Bullet lists them.
      const bool ordered = c0->Id().index < c1->Id().index;
      Pair pair;
      pair.a = Ref<Collider>(ordered ? c0 : c1);
      pair.b = Ref<Collider>(ordered ? c1 : c0);
      pair.trigger = trigger;
      pairs_.push_back(pair);
    }
  }
  std::sort(pairs_.begin(), pairs_.end());
  // Several contact points give the same pair several times; one copy is kept.
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());

  events_.clear();
  size_t i = 0, j = 0;
  // Walks both sorted lists together. With {1-2, 3-4} now and {1-2, 2-5} before, 1-2 is in both
  // and stays silent, 2-5 has ended and 3-4 is new.
  while (i < pairs_.size() || j < previousPairs_.size()) {
    if (j == previousPairs_.size() || (i < pairs_.size() && pairs_[i] < previousPairs_[j])) {
      const Pair& p = pairs_[i++];
      events_.push_back({p.trigger ? Event::TriggerEnter : Event::ContactBegin, p.a, p.b});
    } else if (i == pairs_.size() || previousPairs_[j] < pairs_[i]) {
      const Pair& p = previousPairs_[j++];
      // An ended solid contact raises no event, and a trigger exit needs both colliders still to
      // exist.
      if (p.trigger && p.a && p.b) events_.push_back({Event::TriggerExit, p.a, p.b});
    } else {
      ++i;
      ++j;
    }
  }
  // This step's pairs become the ones to compare with next time.
  previousPairs_.swap(pairs_);
}

namespace {

void CallBehaviours(Node& node, const Ref<Collider>& other, uint8_t kind) {
  Ref<Node> alive(node);
  // Indexing and reading the size afresh each turn allow a behaviour to add or remove components;
  // alive is tested before the node is touched again.
  for (size_t i = 0; alive && i < node.Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(node.Components()[i].get());
    if (!b || !b->IsLive()) continue;
    Collider* o = other.Get();
    if (!o) return;
    // These numbers must agree with the Event kinds that DeliverEvents passes on.
    switch (kind) {
      case 0:
        b->OnTriggerEnter(*o);
        break;
      case 1:
        b->OnTriggerExit(*o);
        break;
      default:
        b->OnContactBegin(*o);
        break;
    }
  }
}

void Notify(Collider& self, const Ref<Collider>& other, uint8_t kind) {
  Node& own = self.GetNode();
  Rigidbody* rb = self.AttachedRigidbody();
  // Taken before any behaviour runs, since one may destroy the collider or the body. It is empty
  // when the body sits on the collider's own node, which would otherwise be told twice.
  Ref<Node> bodyNode(rb && &rb->GetNode() != &own ? &rb->GetNode() : nullptr);
  CallBehaviours(own, other, kind);
  if (Node* n = bodyNode.Get()) CallBehaviours(*n, other, kind);
}

}  // namespace

void WorldImpl::DeliverEvents() {
  // Behaviours may remove or disable anything; every call re-checks its handles.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    const uint8_t kind = e.kind;
    // One event tells both sides, each with the other as its argument; the second side is looked
    // up again after the first has run.
    if (Collider* a = e.a.Get(); a && e.b) Notify(*a, e.b, kind);
    if (Collider* b = e.b.Get(); b && e.a) Notify(*b, e.a, kind);
  }
  events_.clear();
}

}  // namespace Engine::PhysicsDetail
