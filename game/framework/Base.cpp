/*
 * Implements the sequence list and the transform, colour and delay short-hands that game
 * behaviours inherit. The tween short-hands only build and return a tween; Sequence() merges such
 * tweens into one sequence and lists its handle in `sequences`, which the pause, resume, kill and
 * query methods work on. A sequence leaves the list through its kill callback, or earlier when a
 * kill method takes it out first. Position methods branch on whether the node has a RectTransform,
 * and single-axis setters go through the whole-value getters and setters. Colour methods share one
 * lookup of the graphic to drive.
 */
#include "game/framework/Base.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vessik::Core {

using Engine::Quaternion;
using Engine::Tween;
using Engine::Vector2;
using Engine::Vector3;
namespace Tweens = Engine::Tweens;

static constexpr const char* kNoZOnRect = "RectTransfrom does not have anchoredPosition.z";

// --- sequences -----------------------------------------------------------------------------

Engine::Sequence Base::Sequence(std::initializer_list<Tween> tweens) {
  Engine::Sequence s = Tweens::CreateSequence();
  // The layer is read once, here: moving the object to another layer later does not change the
  // clock of a sequence already built.
  if (GetNode().layer == Engine::Layers::UI) s.SetUpdate(Engine::TweenUpdate::RealTime);
  // Delay and OnFinish pieces become this sequence's own steps: a patrolling
  // enemy's wait then held three sequences, and a location's soldiers and zombies
  // outgrew the pool of a hundred.
  for (Tween t : tweens) s.AppendStepsOf(t);
  // The kill callback may run after this object is gone, so it holds a Ref that it can test
  // instead of `this`. The captured handle lets it remove just this sequence from the list.
  Engine::Ref<Base> self(this);
  s.OnKill([self, s] {
    if (Base* b = self.Get()) std::erase(b->sequences, s);
  });
  // The list keeps a copy of the handle, not of the sequence, so an id the caller sets on the
  // returned handle is seen by the by-id methods.
  sequences.push_back(s);
  return s;
}

// Several sequences may share an id, and all of them are paused. They stay listed meanwhile. An
// empty id selects nothing, so it cannot be used to reach sequences that were given no name.
void Base::PauseSequence(std::string_view id) {
  for (auto& s : sequences)
    if (!id.empty() && s.Id() == id) s.Pause();
}
void Base::PauseSequences() {
  for (auto& s : sequences) s.Pause();
}
void Base::ResumeSequence(std::string_view id) {
  for (auto& s : sequences)
    if (!id.empty() && s.Id() == id) s.Play();
}
void Base::ResumeSequences() {
  for (auto& s : sequences) s.Play();
}

// Walks by index from the end because a kill can run callbacks that change `sequences`, which
// would invalidate iterators. With three listed, if killing index 2 also makes a callback remove
// another, one is left: index 1 fails the size check and index 0 is still examined.
void Base::KillSequence(std::string_view id, bool complete) {
  if (id.empty()) return;
  for (size_t i = sequences.size(); i-- > 0;) {
    if (i >= sequences.size()) continue;  // a callback of an earlier kill removed more
    Engine::Sequence s = sequences[i];
    if (s.Id() != id) continue;
    // Unlisted before the kill, so the sequence's own kill callback finds nothing left to erase
    // and cannot shift the indices under this loop.
    sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
    s.Kill(complete);
  }
}

// The handles are moved to a local vector first. The kill callbacks erase from `sequences`, so
// they cannot disturb the vector being walked here.
void Base::KillSequences(bool complete) {
  std::vector<Engine::Sequence> all;
  all.swap(sequences);
  for (size_t i = all.size(); i-- > 0;) all[i].Kill(complete);
  sequences.clear();
}

// Being listed is the whole test, so a paused sequence counts too.
bool Base::ContainsSequence(std::string_view id) const {
  if (id.empty()) return false;
  return std::any_of(sequences.begin(), sequences.end(), [id](const Engine::Sequence& s) { return s.Id() == id; });
}

// True while anything is listed, including sequences that are all paused.
bool Base::IsAnySequenceRunning() const { return !sequences.empty(); }

// Built directly, not through Sequence(), so it is not in `sequences`; the kill and pause methods
// reach the wait only once Sequence() has taken its step over.
Tween Base::Delay(float delay) { return Tweens::CreateSequence().AppendInterval(delay); }

Tween Base::OnFinish(Engine::TweenAction callback) {
  return Tweens::CreateSequence().AppendCallback(std::move(callback));
}

// Passing false leaves animated values where they are instead of jumping them to their end state.
void Base::OnDisable() { KillSequences(false); }

// --- delayed actions -------------------------------------------------------------------------

Engine::RoutineHandle Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
  return StartRoutine(DelayRoutine(delay, std::move(action), timeIndependent));
}

// Counts `delay` down by one frame's delta per pass. With 0.05 s and frames of 0.02 s the
// remainder goes 0.03, 0.01, -0.01, and the action runs on the third frame after the starting one.
// A negative delay runs it on the first pass, without any wait.
Engine::Routine Base::DelayRoutine(float delay, std::function<void()> action, bool timeIndependent) {
  float time = delay;
  for (;;) {
    // The comparison is strict: a remainder of exactly 0 waits for another frame. This is also why
    // nothing happens at a delay of 0 while game time stands still.
    if (time < 0) {
      action();
      co_return;
    }
    const Engine::Clock& clock = Engine::Time();
    // Subtracted before the wait, so the delta of the frame that starts the routine counts towards
    // the delay.
    time -= timeIndependent ? clock.realDelta : clock.gameDelta;
    co_await Engine::NextFrame{};
  }
}

// --- hierarchy ---------------------------------------------------------------------------------

void Base::Unparent() { GetNode().SetParent(nullptr, true); }
void Base::SetSiblingIndex(int index) { GetNode().SetSiblingIndex(index); }
void Base::Activate() { GetNode().SetActive(true); }
void Base::Deactivate() { GetNode().SetActive(false); }

// --- position ------------------------------------------------------------------------------------

Engine::RectTransform* Base::Rect() const { return GetNode().GetComponent<Engine::RectTransform>(); }

// Returns true when the caller must give up because the node has a rect, after logging which
// method was called on which node. On a plain node it returns false and logs nothing.
bool Base::RefuseZOnRect(const char* what) const {
  if (!Rect()) return false;
  Engine::Log::Error(std::string(kNoZOnRect) + " (" + what + " on '" + GetNode().name + "')");
  return true;
}

// On a rect this gives the same value as GetLocalPosition(): the anchored position, with z filled
// in as 0.
Vector3 Base::GetPosition() const {
  if (auto* r = Rect()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0};
  return GetNode().Position();
}
Vector3 Base::GetLocalPosition() const {
  if (auto* r = Rect()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0};
  return GetNode().LocalPosition();
}
// The 0 returned for a rect comes with an error in the log; it is a filler, not a measured depth.
float Base::GetPositionZ() const { return RefuseZOnRect("GetPositionZ") ? 0.0f : GetNode().Position().z; }
float Base::GetLocalPositionZ() const {
  return RefuseZOnRect("GetLocalPositionZ") ? 0.0f : GetNode().LocalPosition().z;
}

// On a rect p.z is dropped without a log entry, which lets the single-axis setters pass on the
// filler z from GetPosition().
void Base::SetPosition(Vector3 p) {
  if (auto* r = Rect()) r->anchoredPosition = {p.x, p.y};
  else GetNode().SetPosition(p);
}
void Base::SetLocalPosition(Vector3 p) {
  if (auto* r = Rect()) r->anchoredPosition = {p.x, p.y};
  else GetNode().SetLocalPosition(p);
}
// Reads the whole position, replaces one component and writes it back through the virtual pair, so
// an override of GetPosition() or SetPosition() also affects this setter.
void Base::SetPositionX(float x) {
  Vector3 p = GetPosition();
  SetPosition({x, p.y, p.z});
}
void Base::SetPositionY(float y) {
  Vector3 p = GetPosition();
  SetPosition({p.x, y, p.z});
}
// The refusal has to come first: on a rect, SetPosition() would discard z and the mistake would go
// unreported.
void Base::SetPositionZ(float z) {
  if (RefuseZOnRect("SetPositionZ")) return;
  Vector3 p = GetPosition();
  SetPosition({p.x, p.y, z});
}
void Base::SetLocalPositionX(float x) {
  Vector3 p = GetLocalPosition();
  SetLocalPosition({x, p.y, p.z});
}
void Base::SetLocalPositionY(float y) {
  Vector3 p = GetLocalPosition();
  SetLocalPosition({p.x, y, p.z});
}
void Base::SetLocalPositionZ(float z) {
  if (RefuseZOnRect("SetLocalPositionZ")) return;
  Vector3 p = GetLocalPosition();
  SetLocalPosition({p.x, p.y, z});
}

// --- rotation --------------------------------------------------------------------------------------

Quaternion Base::GetRotation() const { return GetNode().Rotation(); }
Quaternion Base::GetLocalRotation() const { return GetNode().LocalRotation(); }
Vector3 Base::GetEulerRotation() const { return GetNode().EulerAngles(); }
Vector3 Base::GetLocalEulerRotation() const { return GetNode().LocalEulerAngles(); }
void Base::SetRotation(Quaternion q) { GetNode().SetRotation(q); }
void Base::SetRotation(Vector3 e) { GetNode().SetEulerAngles(e); }
void Base::SetLocalRotation(Quaternion q) { GetNode().SetLocalRotation(q); }
void Base::SetLocalRotation(Vector3 e) { GetNode().SetLocalEulerAngles(e); }
// The explicit Vector3 selects the Euler overload of SetRotation() over the quaternion one. The
// other single-axis rotation setters rely on the same thing.
void Base::SetRotationX(float x) {
  Vector3 e = GetEulerRotation();
  SetRotation(Vector3{x, e.y, e.z});
}
void Base::SetRotationY(float y) {
  Vector3 e = GetEulerRotation();
  SetRotation(Vector3{e.x, y, e.z});
}
void Base::SetRotationZ(float z) {
  Vector3 e = GetEulerRotation();
  SetRotation(Vector3{e.x, e.y, z});
}
void Base::SetLocalRotationX(float x) {
  Vector3 e = GetLocalEulerRotation();
  SetLocalRotation(Vector3{x, e.y, e.z});
}
void Base::SetLocalRotationY(float y) {
  Vector3 e = GetLocalEulerRotation();
  SetLocalRotation(Vector3{e.x, y, e.z});
}
void Base::SetLocalRotationZ(float z) {
  Vector3 e = GetLocalEulerRotation();
  SetLocalRotation(Vector3{e.x, e.y, z});
}

// --- scale ---------------------------------------------------------------------------------------------

Vector3 Base::GetScale() const { return GetNode().LocalScale(); }
void Base::SetScale(Vector3 s) { GetNode().SetLocalScale(s); }
// Scale has no rect branch: rects and plain nodes alike use the node's local scale.
void Base::SetScaleX(float x) {
  Vector3 s = GetScale();
  SetScale(Vector3{x, s.y, s.z});
}
void Base::SetScaleY(float y) {
  Vector3 s = GetScale();
  SetScale(Vector3{s.x, y, s.z});
}
void Base::SetScaleZ(float z) {
  Vector3 s = GetScale();
  SetScale(Vector3{s.x, s.y, z});
}

// --- tweens ---------------------------------------------------------------------------------------------

Tween Base::RectMove(Vector2 end, float duration) {
  // The anchored position is a 2-D value: tween a progress 0..1 and place the
  // rect between where it stood when the tween began and `end`.
  Engine::Ref<Engine::RectTransform> rect(Rect());
  // State of one tween: where the rect stood at the first update. Taking it then, not when the
  // tween is built, lets a move placed late in a sequence start from where the earlier steps left
  // the rect.
  struct Span {
    bool started = false;
    Vector2 start;
  };
  // Shared, because the setter may be copied when it is stored; all copies must see the same
  // start.
  auto span = std::make_shared<Span>();
  return Tweens::Float(
      [] { return 0.0f; },
      [rect, span, end](float t) {
        Engine::RectTransform* r = rect.Get();
        // The rect can be destroyed while the tween is still alive; the update then does nothing.
        if (!r) return;
        if (!span->started) {
          span->started = true;
          span->start = r->anchoredPosition;
        }
        // Progress times the distance, added to the start. From (0, 100) to (200, 100), t = 0.25
        // gives (50, 100) and t = 1 lands on `end`.
        r->anchoredPosition = span->start + (end - span->start) * t;
      },
      1.0f, duration, rect);
}

// On a rect end.z is ignored without an error, unlike in MoveZ().
Tween Base::Move(Vector3 end, float duration) {
  if (Rect()) return RectMove({end.x, end.y}, duration);
  return Tweens::Move(GetNode(), end, duration);
}
Tween Base::MoveLocal(Vector3 end, float duration) {
  if (Rect()) return RectMove({end.x, end.y}, duration);
  return Tweens::MoveLocal(GetNode(), end, duration);
}
// RectMove() drives both axes, so the end point needs a y as well; it is the one the rect has at
// the time of this call, not when the tween begins.
Tween Base::MoveX(float end, float duration) {
  if (auto* r = Rect()) return RectMove({end, r->anchoredPosition.y}, duration);
  return Tweens::MoveAxis(GetNode(), Engine::Axis::X, end, duration);
}
Tween Base::MoveY(float end, float duration) {
  if (auto* r = Rect()) return RectMove({r->anchoredPosition.x, end}, duration);
  return Tweens::MoveAxis(GetNode(), Engine::Axis::Y, end, duration);
}
// On a rect the caller gets an empty Tween and the log gets an error.
Tween Base::MoveZ(float end, float duration) {
  if (RefuseZOnRect("MoveZ")) return {};
  return Tweens::MoveAxis(GetNode(), Engine::Axis::Z, end, duration);
}
// Same rect path as MoveX(), as an anchored position makes no difference between world and local
// here.
Tween Base::MoveLocalX(float end, float duration) {
  if (auto* r = Rect()) return RectMove({end, r->anchoredPosition.y}, duration);
  return Tweens::MoveLocalAxis(GetNode(), Engine::Axis::X, end, duration);
}
Tween Base::MoveLocalY(float end, float duration) {
  if (auto* r = Rect()) return RectMove({r->anchoredPosition.x, end}, duration);
  return Tweens::MoveLocalAxis(GetNode(), Engine::Axis::Y, end, duration);
}
Tween Base::MoveLocalZ(float end, float duration) {
  if (RefuseZOnRect("MoveLocalZ")) return {};
  return Tweens::MoveLocalAxis(GetNode(), Engine::Axis::Z, end, duration);
}

Tween Base::Rotate(Quaternion end, float duration) { return Tweens::Rotate(GetNode(), end, duration); }
Tween Base::Rotate(Vector3 end, float duration) { return Tweens::Rotate(GetNode(), end, duration); }
Tween Base::RotateLocal(Quaternion end, float duration) { return Tweens::RotateLocal(GetNode(), end, duration); }
Tween Base::RotateLocal(Vector3 end, float duration) { return Tweens::RotateLocal(GetNode(), end, duration); }
// The other two angles are read now and become part of the target, so they are fixed when the
// tween is built, not when it starts to play.
Tween Base::RotateX(float end, float duration) {
  Vector3 e = GetEulerRotation();
  return Rotate(Vector3{end, e.y, e.z}, duration);
}
Tween Base::RotateY(float end, float duration) {
  Vector3 e = GetEulerRotation();
  return Rotate(Vector3{e.x, end, e.z}, duration);
}
Tween Base::RotateZ(float end, float duration) {
  Vector3 e = GetEulerRotation();
  return Rotate(Vector3{e.x, e.y, end}, duration);
}
Tween Base::RotateLocalX(float end, float duration) {
  Vector3 e = GetLocalEulerRotation();
  return RotateLocal(Vector3{end, e.y, e.z}, duration);
}
Tween Base::RotateLocalY(float end, float duration) {
  Vector3 e = GetLocalEulerRotation();
  return RotateLocal(Vector3{e.x, end, e.z}, duration);
}
Tween Base::RotateLocalZ(float end, float duration) {
  Vector3 e = GetLocalEulerRotation();
  return RotateLocal(Vector3{e.x, e.y, end}, duration);
}

Tween Base::Scale(Vector3 end, float duration) { return Tweens::Scale(GetNode(), end, duration); }
// As with RotateX(), the two other components of the target are those at the time of the call.
Tween Base::ScaleX(float end, float duration) {
  Vector3 s = GetScale();
  return Scale(Vector3{end, s.y, s.z}, duration);
}
Tween Base::ScaleY(float end, float duration) {
  Vector3 s = GetScale();
  return Scale(Vector3{s.x, end, s.z}, duration);
}
Tween Base::ScaleZ(float end, float duration) {
  Vector3 s = GetScale();
  return Scale(Vector3{s.x, s.y, end}, duration);
}

// --- opacity and colour ------------------------------------------------------------------------------

namespace {
// The graphic whose opacity and colour the short-hands drive: the image first,
// else the text. Null when the object has neither (a scene set-up error).
Engine::Graphic* ColourTarget(const Engine::Node& node) {
  if (auto* image = node.GetComponent<Engine::Image>()) return image;
  return node.GetComponent<Engine::Text>();
}
void ReportNoGraphic(const Engine::Node& node, const char* what) {
  Engine::Log::Error(std::string("Base: ") + what + " needs an Image or a Text on '" + node.name + "'.");
}
}  // namespace

// Builds a fade of the image or, failing that, the text. Without either it logs an error and
// returns an empty Tween.
Tween Base::Fade(float end, float duration) {
  Engine::Graphic* g = ColourTarget(GetNode());
  if (!g) {
    ReportNoGraphic(GetNode(), "Fade");
    return {};
  }
  // The accessors hold a Ref to the graphic found now; an Image added to the node later is not
  // picked up by this tween.
  Engine::Ref<Engine::Graphic> ref(g);
  return Tweens::Fade([ref] { return ref->color; }, [ref](Engine::Color c) { ref->color = c; }, end, duration,
                      ref);
}

// A result of 0 can mean fully transparent or, together with a logged error, that there is no
// graphic.
float Base::GetFade() const {
  Engine::Graphic* g = ColourTarget(GetNode());
  if (!g) {
    ReportNoGraphic(GetNode(), "GetFade");
    return 0;
  }
  return g->color.a;
}

// Only alpha is written; red, green and blue stay as they are.
void Base::SetFade(float fade) {
  if (Engine::Graphic* g = ColourTarget(GetNode())) g->color.a = fade;
  else ReportNoGraphic(GetNode(), "SetFade");
}

// Inside the class the plain name Color means this method, hence the qualified Engine::Color for
// the type. Unlike Fade(), the target here includes alpha, so `end` decides the opacity too.
Tween Base::Color(Engine::Color end, float duration) {
  Engine::Graphic* g = ColourTarget(GetNode());
  if (!g) {
    ReportNoGraphic(GetNode(), "Color");
    return {};
  }
  Engine::Ref<Engine::Graphic> ref(g);
  return Tweens::ColorTo([ref] { return ref->color; }, [ref](Engine::Color c) { ref->color = c; }, end, duration,
                         ref);
}

Engine::Color Base::GetColor() const {
  Engine::Graphic* g = ColourTarget(GetNode());
  if (!g) {
    ReportNoGraphic(GetNode(), "GetColor");
    return {};
  }
  return g->color;
}

void Base::SetColor(Engine::Color color) {
  if (Engine::Graphic* g = ColourTarget(GetNode())) g->color = color;
  else ReportNoGraphic(GetNode(), "SetColor");
}

}  // namespace Vessik::Core
