/*
 * Turns the input system's pointers into UI events. For each pointer, PlatformEvents uses Raycast
 * to find the topmost element, UpdateHover to send enter and exit, and BeginPress, MovePress and
 * EndPress to carry a press from down through drags to up and click. Hovers are keyed by pointer
 * id, presses by id and button, and a seen flag exposes pointers that vanished. Handlers may
 * change the tree or these lists, so nodes are held as Refs and new state is stored before
 * handlers run.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "ui/UILayout.h"

namespace Engine {
namespace {

template <class H>
bool HasHandler(const Node& n) {
  for (const auto& c : n.Components())
    if (c->IsLive() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

/// The node itself or its nearest ancestor with a live H.
template <class H>
Node* FindHandler(Node* n) {
  for (; n; n = n->Parent())
    if (HasHandler<H>(*n)) return n;
  return nullptr;
}

/// Calls every live H on the node. The node is looked up again for each one, since
/// a handler may remove it or its other components.
template <class H, class Call>
void Deliver(const Ref<Node>& node, Call&& call) {
  for (size_t i = 0;; ++i) {
    Node* n = node.Get();
    if (!n || i >= n->Components().size()) return;
    Component* c = n->Components()[i].get();
    if (!c->IsLive()) continue;
    if (H* h = dynamic_cast<H*>(c)) call(*h);
  }
}

bool CatchesPointer(const Node& n) {
  for (const auto& c : n.Components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->IsLive()) return true;
  return false;
}

/// Children last to first, then the node: the first hit is the topmost.
Node* HitTest(const Node& n, const UILayout::Frame& f, Vector2 p) {
  const auto& kids = n.Children();
  for (size_t i = kids.size(); i-- > 0;) {
    const Node& k = *kids[i];
    if (!k.ActiveInHierarchy()) continue;
    // A child is tested even when the point lies outside its parent, so a child that overflows can
    // still be hit.
    if (Node* hit = HitTest(k, UILayout::ChildFrame(k, f), p)) return hit;
  }
  return CatchesPointer(n) && UILayout::Contains(f, p) ? const_cast<Node*>(&n) : nullptr;
}

bool IsNested(const Canvas& c) {
  // The search starts at the parent so that the canvas does not find itself. Nested canvases are
  // not treated as roots, because the walk from their root reaches them.
  const Node* parent = c.GetNode().Parent();
  return parent && parent->GetComponentInParent<Canvas>(true);
}

bool Contains(const std::vector<Ref<Node>>& chain, ObjectId id) {
  for (const auto& r : chain)
    if (r.Id() == id) return true;
  return false;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world), input_(world.GetModule<InputSystem>()) {}
UISystem::~UISystem() = default;

void UISystem::AddCanvas(Canvas& c) {
  c.serial_ = nextSerial_++;
  canvases_.push_back(&c);
}

void UISystem::RemoveCanvas(Canvas& c) { std::erase(canvases_, &c); }

void UISystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_)
    if (!IsNested(*c)) out.push_back(c);
  // The arguments are swapped to sort the topmost canvas last, so it is painted over the others.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return Canvas::DrawsAbove(*b, *a); });
}

Node* UISystem::Raycast(Vector2 p) const {
  Node* best = nullptr;
  const Canvas* bestCanvas = nullptr;
  for (const Canvas* c : canvases_) {
    if (!c->IsLive() || IsNested(*c)) continue;
    // A canvas that is not above the current best cannot win, so its tree is not walked.
    if (bestCanvas && !Canvas::DrawsAbove(*c, *bestCanvas)) continue;
    if (Node* hit = HitTest(c->GetNode(), UILayout::CanvasFrame(*c), p)) {
      best = hit;
      bestCanvas = c;
    }
  }
  return best;
}

// --- hover --------------------------------------------------------------------------------

UISystem::Hover& UISystem::HoverFor(int id) {
  for (Hover& h : hovers_)
    if (h.pointerId == id) return h;
  // Growing the vector may move its entries, so references to other hovers do not survive this
  // call.
  hovers_.push_back({});
  hovers_.back().pointerId = id;
  return hovers_.back();
}

const UISystem::Hover* UISystem::FindHover(int id) const {
  for (const Hover& h : hovers_)
    if (h.pointerId == id) return &h;
  return nullptr;
}

bool UISystem::IsPointerOverUI(int id) const { return HoveredElement(id) != nullptr; }

Node* UISystem::HoveredElement(int id) const {
  const Hover* h = FindHover(id);
  return h && !h->chain.empty() ? h->chain.front().Get() : nullptr;
}

PointerEvent UISystem::MakeEvent(const Pointer& p, Vector2 position, Vector2 delta, Vector2 pressPosition) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.button = p.button;
  e.position = position;
  e.delta = delta;
  e.pressPosition = pressPosition;
  if (const Hover* h = FindHover(p.id); h && !h->chain.empty()) e.target = h->chain.front();
  return e;
}

void UISystem::UpdateHover(const Pointer& p, Vector2 position) {
  const size_t index = static_cast<size_t>(&HoverFor(p.id) - hovers_.data());
  hovers_[index].seen = true;
  Node* target = Raycast(position);
  const ObjectId oldId = hovers_[index].chain.empty() ? ObjectId{} : hovers_[index].chain.front().Id();
  // While the topmost element stays the same, no events are sent and the stored chain is kept.
  if ((target ? target->Id() : ObjectId{}) == oldId) return;

  scratchChain_.clear();
  // The chain runs from the element up to the root. Moving from A to B inside one panel changes
  // [A, panel] to [B, panel]: A gets an exit, B an enter, and the panel neither.
  for (Node* n = target; n; n = n->Parent()) scratchChain_.emplace_back(n);
  hovers_[index].chain.swap(scratchChain_);  // scratch now holds the old chain

  // Handlers run after the new chain is stored, so queries from them see it.
  const PointerEvent e = MakeEvent(p, position, p.delta, p.held ? p.pressPosition : position);
  const auto& now = hovers_[index].chain;
  for (const Ref<Node>& old : scratchChain_)
    if (!Contains(now, old.Id())) Deliver<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(e); });
  for (const Ref<Node>& n : now)
    if (!Contains(scratchChain_, n.Id())) Deliver<IPointerEnterHandler>(n, [&](auto& h) { h.OnPointerEnter(e); });
}

void UISystem::ExitAll(Hover& h, const Pointer* p) {
  scratchChain_.clear();
  // The chain is emptied before the exits go out, so a handler that asks for this pointer's
  // HoveredElement gets null.
  scratchChain_.swap(h.chain);
  PointerEvent e;
  if (p) e = MakeEvent(*p, p->position, p->delta, p->position);
  // Set here as well because without a Pointer the event would not name who left.
  e.pointerId = h.pointerId;
  for (const Ref<Node>& old : scratchChain_) Deliver<IPointerExitHandler>(old, [&](auto& x) { x.OnPointerExit(e); });
  scratchChain_.clear();
}

// --- presses ------------------------------------------------------------------------------

int UISystem::FindPress(int id, int button) const {
  for (size_t i = 0; i < presses_.size(); ++i)
    if (presses_[i].pointerId == id && presses_[i].button == button) return static_cast<int>(i);
  return -1;
}

void UISystem::BeginPress(const Pointer& p) {
  // A repeated press with the same pointer and button first closes the old one, which gets its up
  // event but no click.
  if (int old = FindPress(p.id, p.button); old >= 0) EndPress(old, nullptr, false);
  Press s;
  s.pointerId = p.id;
  s.button = p.button;
  s.pressPosition = s.lastDragPosition = p.pressPosition;
  s.seen = true;
  Node* hit = Raycast(p.pressPosition);
  s.hit = hit;
  // Targets are resolved once, at the press, so up and drag events reach the same nodes wherever
  // the pointer goes. Each kind is searched for separately: a click may belong to a button and the
  // drag to a panel around it.
  s.downNode = FindHandler<IPointerDownHandler>(hit);
  s.upNode = FindHandler<IPointerUpHandler>(hit);
  s.clickNode = FindHandler<IPointerClickHandler>(hit);
  s.dragNode = FindHandler<IDragHandler>(hit);
  const Ref<Node> down = s.downNode;
  presses_.push_back(s);
  PointerEvent e = MakeEvent(p, p.pressPosition, {}, p.pressPosition);
  // MakeEvent takes its target from the hover, which for the mouse only the left-button record
  // updates, so another button's press needs its own hit here.
  e.target = hit;
  Deliver<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(e); });
}

void UISystem::MovePress(Press& s, const Pointer& p) {
  // There is no drag threshold: the first change of position starts the drag. Moving from (10, 10)
  // to (13, 10) gives a delta of (3, 0).
  if (p.position == s.lastDragPosition) return;
  const Vector2 delta = p.position - s.lastDragPosition;
  s.lastDragPosition = p.position;
  // Copied because a handler may change presses_ and leave s dangling; s is not used once delivery
  // starts.
  const Ref<Node> drag = s.dragNode;
  if (!drag) return;
  const bool first = !s.dragging;
  s.dragging = true;
  const PointerEvent e = MakeEvent(p, p.position, delta, s.pressPosition);
  if (first) Deliver<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
  Deliver<IDragHandler>(drag, [&](auto& h) { h.OnDrag(e); });
}

void UISystem::EndPress(int index, const Pointer* p, bool allowClick) {
  const Press s = presses_[static_cast<size_t>(index)];
  // Removed before any handler runs, so a handler that causes another lookup does not find this
  // press again; from here on only the copy is used.
  presses_.erase(presses_.begin() + index);
  PointerEvent e;
  if (p) {
    e = MakeEvent(*p, p->position, {}, s.pressPosition);
  } else {
    e.pointerId = s.pointerId;
    e.button = s.button;
    e.position = e.pressPosition = s.pressPosition;
  }
  Deliver<IPointerUpHandler>(s.upNode, [&](auto& h) { h.OnPointerUp(e); });
  if (allowClick && s.clickNode) {
    Node* now = HoveredElement(s.pointerId);
    // A click needs the release to resolve to the same click handler as the press: pressing a
    // button's label and releasing on its icon counts, since both lead up to the button. Having
    // dragged in between does not cancel it.
    if (FindHandler<IPointerClickHandler>(now) == s.clickNode.Get())
      Deliver<IPointerClickHandler>(s.clickNode, [&](auto& h) { h.OnPointerClick(e); });
  }
  if (s.dragging) Deliver<IEndDragHandler>(s.dragNode, [&](auto& h) { h.OnEndDrag(e); });
}

// --- the frame ----------------------------------------------------------------------------

void UISystem::PlatformEvents() {
  for (Hover& h : hovers_) h.seen = false;
  for (Press& s : presses_) s.seen = false;

  const std::vector<Pointer>& pointers = input_.Pointers();
  for (size_t i = 0; i < pointers.size(); ++i) {
    const Pointer p = pointers[i];
    // The mouse hovers once, with its left-button record.
    const bool hovers = !p.IsMouse() || p.button == MouseButton::Left;
    if (p.pressedThisFrame) {
      // The press position is visited before the current one, so an element gets its enter before
      // its down even if the pointer moved on within the frame.
      if (hovers) UpdateHover(p, p.pressPosition);
      BeginPress(p);
    }
    if (hovers) UpdateHover(p, p.position);
    if (int s = FindPress(p.id, p.button); s >= 0) {
      presses_[static_cast<size_t>(s)].seen = true;
      MovePress(presses_[static_cast<size_t>(s)], p);
      if (p.releasedThisFrame) {
        s = FindPress(p.id, p.button);  // handlers may have changed the list
        if (s >= 0) EndPress(s, &p, true);
      }
    }
    // Other pointers than the mouse stop hovering on release. This follows EndPress because the
    // click check there reads the hover.
    if (!p.IsMouse() && p.releasedThisFrame)
      for (size_t h = 0; h < hovers_.size(); ++h)
        if (hovers_[h].pointerId == p.id) {
          ExitAll(hovers_[h], &p);
          hovers_.erase(hovers_.begin() + static_cast<std::ptrdiff_t>(h));
          break;
        }
  }

  // Pointers that went away without a release.
  for (size_t i = presses_.size(); i-- > 0;)
    if (i < presses_.size() && !presses_[i].seen) EndPress(static_cast<int>(i), nullptr, false);
  // Going backwards keeps the remaining indices valid after an erase, and the size check covers
  // exit handlers that shortened the list.
  for (size_t i = hovers_.size(); i-- > 0;)
    if (i < hovers_.size() && !hovers_[i].seen) {
      ExitAll(hovers_[i], nullptr);
      hovers_.erase(hovers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Engine
