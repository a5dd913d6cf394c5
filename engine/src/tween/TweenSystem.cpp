/*
 * Turns calls such as a move, a fade or typed text into slots of the tween core and hands back
 * handles to them. A maker checks its arguments, takes a slot, stores the end value with the
 * target or accessors, and leaves the start value to be read when the tween starts. LateSimulate
 * then drives the core with the frame's times. Handles find their system through Current, which
 * keeps one cached pair of world and system.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "tween/TextReveal.h"
#include "tween/TweenCore.h"

namespace Engine {
namespace {

// Handles find their system through the current world; one look-up is cached
// (cleared when that system goes, so a new world at the same address misses it).
World* g_cachedWorld = nullptr;
// Set and cleared together with g_cachedWorld; it answers only for that world.
TweenSystem* g_cachedSystem = nullptr;

// NaN fails the comparison and infinity the finite test, so both become 0, as does -0.5. With 0
// the tween reaches its end the first time it advances.
float CheckedDuration(const char* what, float duration) {
  if (duration >= 0.0f && std::isfinite(duration)) return duration;
  Log::Error(std::string("TweenSystem: ") + what + " needs a finite duration of 0 or more seconds (got " +
             std::to_string(duration) + "); using 0.");
  return 0.0f;
}

}  // namespace

// The core is built from settings_, so settings_ has to be declared ahead of core_: members are
// initialised in that order.
TweenSystem::TweenSystem(World& world) : world_(world), core_(std::make_unique<TweenCore>(settings_)) {
  g_cachedWorld = &world_;
  g_cachedSystem = this;
}

TweenSystem::~TweenSystem() {
  // Another system may have taken over the cache since; its entry must stay.
  if (g_cachedSystem == this) {
    g_cachedWorld = nullptr;
    g_cachedSystem = nullptr;
  }
}

TweenSystem* TweenSystem::Current() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  if (world == g_cachedWorld) return g_cachedSystem;
  TweenSystem* system = world->FindModule<TweenSystem>();
  // A miss is not cached, so a system added to the world later is still found.
  if (system) {
    g_cachedWorld = world;
    g_cachedSystem = system;
  }
  return system;
}

TweenCore* TweenSystem::CurrentCore() {
  TweenSystem* system = Current();
  return system ? system->core_.get() : nullptr;
}

void TweenSystem::Configure(TweenSettings settings) {
  settings.Validate();
  settings_ = settings;
  core_->Configure(settings_);
}

// Both times go in, as each tween and sequence picks game or real time by its own setting.
void TweenSystem::LateSimulate(float gameDelta, float realDelta) { core_->Step(gameDelta, realDelta); }

// ---- making tweens ---------------------------------------------------------------------------------

int TweenSystem::NewNodeTween(const char* what, int kind, const Ref<Node>& node, float duration) {
  Node* n = node.Get();
  if (!n) {
    Log::Error(std::string("TweenSystem: ") + what + " needs a live node; no tween was made.");
    return -1;
  }
  const uint32_t i = core_->NewTween(static_cast<TweenKind>(kind), CheckedDuration(what, duration));
  TweenSlot& t = core_->TweenAt(i);
  t.target = n;
  // The raw pointer is only as good as this id: a step tests the id before it touches the node,
  // and kills the tween if the node is gone.
  t.liveId = n->Id();
  return static_cast<int>(i);
}

// Unlike NewNodeTween this has no failure result, so the callers test their arguments first. A
// null owner id counts as alive, and then the caller has to keep whatever the tween writes to
// alive while it plays.
int TweenSystem::NewOwnedTween(const char* what, int kind, const RefBase& owner, float duration) {
  const uint32_t i = core_->NewTween(static_cast<TweenKind>(kind), CheckedDuration(what, duration));
  core_->TweenAt(i).liveId = owner.Id();
  return static_cast<int>(i);
}

Tween TweenSystem::Float(float* target, float end, float duration, const RefBase& owner) {
  if (!target) {
    Log::Error("TweenSystem: Float needs a float to write to; no tween was made.");
    return {};
  }
  const int i = NewOwnedTween("Float", static_cast<int>(TweenKind::FloatPointer), owner, duration);
  TweenSlot& t = core_->TweenAt(i);
  t.target = target;
  t.to = end;
  return core_->TweenHandle(i);
}

// Start calls the getter for the starting value; the writes use only the setter.
Tween TweenSystem::Float(TweenGetter<float> get, TweenSetter<float> set, float end, float duration,
                         const RefBase& owner) {
  if (!get || !set) {
    Log::Error("TweenSystem: Float needs both a getter and a setter; no tween was made.");
    return {};
  }
  const int i = NewOwnedTween("Float", static_cast<int>(TweenKind::FloatAccessor), owner, duration);
  core_->TweenAt(i).to = end;
  TweenExtras& x = core_->ExtrasAt(i);
  x.getFloat = std::move(get);
  x.setFloat = std::move(set);
  return core_->TweenHandle(i);
}

Tween TweenSystem::ColorTo(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration,
                           const RefBase& owner) {
  if (!get || !set) {
    Log::Error("TweenSystem: ColorTo needs both a getter and a setter; no tween was made.");
    return {};
  }
  const int i = NewOwnedTween("ColorTo", static_cast<int>(TweenKind::ColorAccessor), owner, duration);
  core_->ValuesAt(i).to = {end.r, end.g, end.b, end.a};
  TweenExtras& x = core_->ExtrasAt(i);
  x.getColor = std::move(get);
  x.setColor = std::move(set);
  return core_->TweenHandle(i);
}

Tween TweenSystem::Fade(TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration,
                        const RefBase& owner) {
  if (!get || !set) {
    Log::Error("TweenSystem: Fade needs both a getter and a setter; no tween was made.");
    return {};
  }
  const int i = NewOwnedTween("Fade", static_cast<int>(TweenKind::AlphaAccessor), owner, duration);
  // A single number is enough: each write reads the colour again and replaces its alpha, so
  // changes made to red, green or blue meanwhile survive.
  core_->TweenAt(i).to = alpha;
  TweenExtras& x = core_->ExtrasAt(i);
  x.getColor = std::move(get);
  x.setColor = std::move(set);
  return core_->TweenHandle(i);
}

Tween TweenSystem::TypeText(TweenSetter<std::string_view> set, std::string text, float duration, const RefBase& owner) {
  if (!set) {
    Log::Error("TweenSystem: TypeText needs a setter; no tween was made.");
    return {};
  }
  const int i = NewOwnedTween("TypeText", static_cast<int>(TweenKind::Text), owner, duration);
  // Counted before the text is moved away below. The tween runs over the number of visible
  // characters, so they appear at an even pace under a linear ease.
  core_->TweenAt(i).to = static_cast<float>(TextReveal::VisibleCount(text));
  TweenExtras& x = core_->ExtrasAt(i);
  x.text = std::move(text);
  x.setText = std::move(set);
  return core_->TweenHandle(i);
}

namespace {
TweenValue Value(Vector3 v) { return {v.x, v.y, v.z, 0}; }
TweenValue Value(Quaternion q) {
  // Ends are made unit length because the slerp takes the arc cosine of the dot product, and the
  // last write sets the end as it is.
  q = q.Normalized();
  return {q.x, q.y, q.z, q.w};
}
}  // namespace

Tween TweenSystem::Move(Ref<Node> node, Vector3 end, float duration) {
  const int i = NewNodeTween("Move", static_cast<int>(TweenKind::Position), node, duration);
  if (i < 0) return {};
  core_->ValuesAt(i).to = Value(end);
  return core_->TweenHandle(i);
}

Tween TweenSystem::MoveLocal(Ref<Node> node, Vector3 end, float duration) {
  const int i = NewNodeTween("MoveLocal", static_cast<int>(TweenKind::LocalPosition), node, duration);
  if (i < 0) return {};
  core_->ValuesAt(i).to = Value(end);
  return core_->TweenHandle(i);
}

Tween TweenSystem::MoveAxis(Ref<Node> node, Axis axis, float end, float duration) {
  const int i = NewNodeTween("MoveAxis", static_cast<int>(TweenKind::PositionAxis), node, duration);
  if (i < 0) return {};
  TweenSlot& t = core_->TweenAt(i);
  // Held to 2, the last index of a Vector3. The other two axes are read afresh at each write, so
  // tweens on different axes of one node can run together.
  t.axis = static_cast<uint8_t>(std::min(static_cast<int>(axis), 2));
  t.to = end;
  return core_->TweenHandle(i);
}

Tween TweenSystem::MoveLocalAxis(Ref<Node> node, Axis axis, float end, float duration) {
  const int i = NewNodeTween("MoveLocalAxis", static_cast<int>(TweenKind::LocalPositionAxis), node, duration);
  if (i < 0) return {};
  TweenSlot& t = core_->TweenAt(i);
  t.axis = static_cast<uint8_t>(std::min(static_cast<int>(axis), 2));
  t.to = end;
  return core_->TweenHandle(i);
}

Tween TweenSystem::Rotate(Ref<Node> node, Quaternion end, float duration) {
  const int i = NewNodeTween("Rotate", static_cast<int>(TweenKind::Rotation), node, duration);
  if (i < 0) return {};
  core_->ValuesAt(i).to = Value(end);
  return core_->TweenHandle(i);
}

Tween TweenSystem::Rotate(Ref<Node> node, Vector3 endEuler, float duration) {
  // Only the final pose survives the conversion: a full turn about one axis equals no turn, and
  // the slerp goes the shorter way.
  return Rotate(node, Quaternion::Euler(endEuler), duration);
}

Tween TweenSystem::RotateLocal(Ref<Node> node, Quaternion end, float duration) {
  const int i = NewNodeTween("RotateLocal", static_cast<int>(TweenKind::LocalRotation), node, duration);
  if (i < 0) return {};
  core_->ValuesAt(i).to = Value(end);
  return core_->TweenHandle(i);
}

Tween TweenSystem::RotateLocal(Ref<Node> node, Vector3 endEuler, float duration) {
  return RotateLocal(node, Quaternion::Euler(endEuler), duration);
}

Tween TweenSystem::Scale(Ref<Node> node, Vector3 end, float duration) {
  const int i = NewNodeTween("Scale", static_cast<int>(TweenKind::LocalScale), node, duration);
  if (i < 0) return {};
  core_->ValuesAt(i).to = Value(end);
  return core_->TweenHandle(i);
}

Sequence TweenSystem::CreateSequence() { return core_->SequenceHandle(core_->NewSequence()); }

// ---- everything at once ------------------------------------------------------------------------------

void TweenSystem::PauseAll() { core_->PauseAll(); }
void TweenSystem::PlayAll() { core_->PlayAll(); }
void TweenSystem::KillAll(bool complete) { core_->KillAll(complete); }
int TweenSystem::TweenCount() const { return core_->TweenCount(); }
int TweenSystem::SequenceCount() const { return core_->SequenceCount(); }

}  // namespace Engine
