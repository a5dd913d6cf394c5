/*
 * Plays a compiled controller on a node: each layer is a state machine whose states fire events
 * and pose bones. EnsureBound compiles the controller on first use or after a swap, and Bind then
 * resets parameters and layers. In a simulated frame Advance lets each layer take at most one
 * transition, moves its time, fires events and, when due, writes the blended pose; RunIKPass then
 * adjusts the IK bones on top. Event handlers and IK hooks may disable the animator or swap the
 * controller, so the loops check for both after calling out.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "anim/CompiledAnimatorController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace Engine {
namespace {

using Type = AnimatorParameterType;
using Test = AnimatorCondition::Test;

// One bit per type lets a lookup accept several at once, as GetBool does with kBool | kTrigger.
constexpr unsigned Bit(Type t) { return 1u << static_cast<unsigned>(t); }
constexpr unsigned kFloat = Bit(Type::Float);
constexpr unsigned kInt = Bit(Type::Int);
constexpr unsigned kBool = Bit(Type::Bool);
constexpr unsigned kTrigger = Bit(Type::Trigger);

const char* TypeName(Type t) { return ParameterTypeName(t); }

// The combined mask of GetBool matches none of the tests and is named "Bool".
const char* Wanted(unsigned accepted) {
  if (accepted == kFloat) return "Float";
  if (accepted == kInt) return "Int";
  if (accepted == kTrigger) return "Trigger";
  return "Bool";
}

// A looping clip much shorter than a frame would fire its events many times over;
// only the last few loops of one step fire.
constexpr int kMaxLoopsPerStep = 4;

}  // namespace

// Copies settings and handlers only. Parameters, layer states and bone links belong to the
// source's own run; the copy gets its own when EnsureBound first binds it.
Animator::Animator(const Animator& o)
    : Component(o),
      controller(o.controller),
      applyRootMotion(o.applyRootMotion),
      speed(o.speed),
      leftHandBone(o.leftHandBone),
      rightHandBone(o.rightHandBone),
      leftFootBone(o.leftFootBone),
      rightFootBone(o.rightFootBone),
      limbIK(o.limbIK),
      handlers_(o.handlers_) {}

Animator::~Animator() = default;

int Animator::ParameterId(std::string_view name) { return RememberParameterId(name); }

void Animator::VisitFields(FieldVisitor& v) {
  v("applyRootMotion", applyRootMotion);
  v("speed", speed);
  v("leftHandBone", leftHandBone);
  v("rightHandBone", rightHandBone);
  v("leftFootBone", leftFootBone);
  v("rightFootBone", rightFootBone);
  v("limbIK", limbIK);
  // Listed so that Spawn points a copy's handlers at the copy's behaviours.
  for (EventHandler& h : handlers_) v("eventHandler", static_cast<RefBase&>(h.owner));
}

void Animator::Validate() {
  // Negated so that NaN also ends up as 0.
  if (!(speed >= 0)) speed = 0;
}

void Animator::OnEnable() {
  EnsureBound();
  system_ = &GetWorld().GetModule<AnimationSystem>();
  system_->Add(*this);
}

void Animator::OnDisable() {
  // The pointer is already null if the system was destroyed first, since its destructor clears it.
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

// ---- binding ---------------------------------------------------------------------

bool Animator::EnsureBound() const {
  // The lookups and Advance start here, so a newly assigned controller takes effect at the next
  // use. Controllers are told apart by address: changing the bound one in place does not rebind
  // it.
  if (!controller) {
    if (bound_) {
      bound_.reset();
      params_.clear();
      layers_.clear();
    }
    return false;
  }
  if (!bound_ || bound_->source.get() != controller.get()) Bind();
  return true;
}

// A fresh start: parameters go back to their defaults and layers to their default states, so
// values set under an earlier controller are lost.
void Animator::Bind() const {
  bound_ = CompileAnimatorController(controller);
  params_.assign(bound_->parameters.size(), ParamValue{});
  for (size_t i = 0; i < params_.size(); ++i) {
    const auto& p = bound_->parameters[i];
    params_[i].f = p.defaultValue;
    // One float default serves all types: 2.6 becomes 3 for an Int, and a trigger starts unset
    // whatever its default.
    params_[i].i = static_cast<int>(std::lround(p.defaultValue));
    params_[i].b = p.type == Type::Bool && p.defaultValue != 0;
  }
  layers_.assign(bound_->layers.size(), LayerState{});
  // Forces a new bone lookup. The pointer comparison in ApplyPose is not enough, as a new compiled
  // controller could lie at the address of the old one.
  bonesBoundTo_ = nullptr;
  for (size_t l = 0; l < layers_.size(); ++l)
    if (bound_->layers[l].defaultState >= 0) EnterState(l, bound_->layers[l].defaultState, 0);
}

// Remembers a "kind:name" key per problem, so something that recurs every frame is logged once per
// animator. Keys are compared piecewise and makeText is called only for a first report, which
// spares repeats from building strings.
template <class MakeText>
void Animator::ReportOnce(std::string_view kind, std::string_view name, MakeText makeText, bool warning) const {
  for (const std::string& k : reported_)
    if (k.size() == kind.size() + 1 + name.size() && k.compare(0, kind.size(), kind) == 0 &&
        k.compare(kind.size() + 1, name.size(), name) == 0)
      return;
  reported_.push_back(std::string(kind) + ":" + std::string(name));
  Log::Write(warning ? LogLevel::Warning : LogLevel::Error, makeText());
}

// ---- parameters ------------------------------------------------------------------

int Animator::CheckParameter(int index, std::string_view name, unsigned accepted) const {
  // On a wrong type the result is -1 after one report; setters then change nothing and getters
  // return 0 or false.
  const Type type = bound_->parameters[static_cast<size_t>(index)].type;
  if (accepted & Bit(type)) return index;
  ReportOnce("type", name, [&] {
    return "Animator: parameter '" + std::string(name) + "' of node '" + GetNode().name + "' is a " + TypeName(type) +
           ", not a " + Wanted(accepted) + "; use the matching Set/Get call or change the controller.";
  });
  return -1;
}

int Animator::FindParameter(std::string_view name, unsigned accepted) const {
  if (!EnsureBound()) {
    ReportOnce("controller", "", [&] {
      return "Animator: node '" + GetNode().name + "' has no controller, so it has no parameter '" + std::string(name) +
             "'; give it the controller its scene builder makes.";
    });
    return -1;
  }
  // The hash rules out most candidates cheaply; the name is compared as well because two names can
  // share a hash.
  const int id = HashParameterName(name);
  const std::vector<int>& ids = bound_->parameterIds;
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id && bound_->parameters[i].name == name) return CheckParameter(static_cast<int>(i), name, accepted);
  ReportOnce("parameter", name, [&] {
    return "Animator: node '" + GetNode().name + "' has no parameter '" + std::string(name) + "' in its controller '" +
           controller->name + "'; add it to the controller or fix the name.";
  });
  return -1;
}

int Animator::FindParameter(int id, unsigned accepted) const {
  if (EnsureBound()) {
    const std::vector<int>& ids = bound_->parameterIds;
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return CheckParameter(static_cast<int>(i), bound_->parameters[i].name, accepted);
  }
  // A miss: report it under the name the id was made from, when known.
  const std::string* known = ParameterNameForId(id);
  const std::string unknown = known ? std::string() : "#" + std::to_string(id);
  // Reached only to produce the report of the name version. An id without a known name appears as
  // "#42"; `unknown` is a named local because the view points into it.
  return FindParameter(known ? std::string_view(*known) : std::string_view(unknown), accepted);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = FindParameter(name, kFloat); i >= 0) params_[static_cast<size_t>(i)].f = value;
}
// p.velocity carries the motion from call to call, so this is meant to be called each frame with
// that frame's delta.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (int i = FindParameter(name, kFloat); i >= 0) {
    ParamValue& p = params_[static_cast<size_t>(i)];
    p.f = SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
  }
}
float Animator::GetFloat(std::string_view name) const {
  int i = FindParameter(name, kFloat);
  return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInt(std::string_view name, int value) {
  if (int i = FindParameter(name, kInt); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInt(std::string_view name) const {
  int i = FindParameter(name, kInt);
  return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = FindParameter(name, kBool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  // A trigger can be read too, which tells whether it is still waiting to be used.
  int i = FindParameter(name, kBool | kTrigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}
// The flag stays set until a transition that tests this trigger is taken, ResetTrigger clears it,
// or a controller is bound anew.
void Animator::SetTrigger(std::string_view name) {
  if (int i = FindParameter(name, kTrigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = FindParameter(name, kTrigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}

void Animator::SetFloat(int id, float value) {
  if (int i = FindParameter(id, kFloat); i >= 0) params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(int id) const {
  int i = FindParameter(id, kFloat);
  return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInt(int id, int value) {
  if (int i = FindParameter(id, kInt); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInt(int id) const {
  int i = FindParameter(id, kInt);
  return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(int id, bool value) {
  if (int i = FindParameter(id, kBool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(int id) const {
  int i = FindParameter(id, kBool | kTrigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(int id) {
  if (int i = FindParameter(id, kTrigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
  if (int i = FindParameter(id, kTrigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
  if (!EnsureBound()) return false;
  for (const auto& p : bound_->parameters)
    if (p.name == name) return true;
  return false;
}

// ---- states ----------------------------------------------------------------------

int Animator::LayerCount() const { return EnsureBound() ? static_cast<int>(layers_.size()) : 0; }

AnimatorStateInfo Animator::CurrentState(int layer) const {
  // A bad layer or a layer without a state gives an empty info and no report.
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const LayerState& L = layers_[static_cast<size_t>(layer)];
  if (L.state < 0) return {};
  const auto& st = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
  AnimatorStateInfo info;
  info.name = st.name;
  info.length = st.length;
  info.loop = st.loop;
  // Whole loops plus the part of the present one: 3 loops and 0.5 s into a 2 s state give 3.25. A
  // state that does not loop can go beyond 1 as well, because its time keeps growing.
  info.normalizedTime = static_cast<float>(L.loops) + L.time / st.length;
  return info;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!EnsureBound()) {
    ReportOnce("controller", "", [&] {
      return "Animator: node '" + GetNode().name + "' has no controller, so it cannot play '" + std::string(state) +
             "'; give it the controller its scene builder makes.";
    });
    return;
  }
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) {
    const auto& states = bound_->layers[static_cast<size_t>(layer)].states;
    for (size_t s = 0; s < states.size(); ++s) {
      if (states[s].name == state) {
        // A hard cut: EnterState drops any running fade, and a negative start counts as 0.
        EnterState(static_cast<size_t>(layer), static_cast<int>(s), std::max(0.0f, normalizedTime));
        return;
      }
    }
  }
  ReportOnce("state", state, [&] {
    return "Animator: node '" + GetNode().name + "' has no state '" + std::string(state) + "' in layer " +
           std::to_string(layer) + " of controller '" + controller->name + "'; check the state name.";
  });
}

void Animator::EnterState(size_t layer, int state, float normalizedTime) const {
  LayerState& L = layers_[layer];
  const auto& st = bound_->layers[layer].states[static_cast<size_t>(state)];
  L.state = state;
  if (st.loop) {
    // A start of 2.25 in a looping 2 s state becomes 2 loops and 0.5 s. Without looping it stays
    // 4.5 s, past the end.
    const float whole = std::floor(normalizedTime);
    L.loops = static_cast<int>(whole);
    L.time = (normalizedTime - whole) * st.length;
  } else {
    L.loops = 0;
    L.time = normalizedTime * st.length;
  }
  // Lets the first step fire an event that sits exactly on the start time. Later steps leave out
  // their lower bound, which the step before has covered.
  L.fresh = true;
  // A new number for each entry lets FireEvent notice a change of state even when a handler
  // re-enters the same one.
  L.serial = ++nextSerial_;
  // Any fade ends here, so TryTransition must set up its own fade after this call, not before.
  L.fromState = -1;
  L.fade = L.fadeLength = 0;
}

// The first transition that holds wins: any-state ones in list order, then those of the current
// state. A second one has to wait for the next frame.
bool Animator::TryTransition(size_t layer) {
  LayerState& L = layers_[layer];
  if (L.state < 0) return false;
  const auto& cl = bound_->layers[layer];
  const auto& st = cl.states[static_cast<size_t>(L.state)];
  const float normalized = static_cast<float>(L.loops) + L.time / st.length;

  auto holds = [&](const CompiledAnimatorController::Transition& t) {
    // Loops count here, so an exit time of 0.9 holds from 0.9 on and stays true through all later
    // loops.
    if (t.hasExitTime && normalized < t.exitTime) return false;
    for (const auto& c : t.conditions) {
      const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
      const bool isFloat = bound_->parameters[static_cast<size_t>(c.parameter)].type == Type::Float;
      bool ok = false;
      // Greater and Less work on Float and Int. Equals and NotEqual read the int value and round
      // the threshold, so 2.6 is compared as 3.
      switch (c.test) {
        case Test::True: ok = v.b; break;
        case Test::False: ok = !v.b; break;
        case Test::Greater: ok = isFloat ? v.f > c.threshold : static_cast<float>(v.i) > c.threshold; break;
        case Test::Less: ok = isFloat ? v.f < c.threshold : static_cast<float>(v.i) < c.threshold; break;
        case Test::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
        case Test::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
      }
      if (!ok) return false;
    }
    return true;
  };
  auto take = [&](const CompiledAnimatorController::Transition& t) {
    // Taking the transition uses up its triggers. Parameters are shared by the layers, which run
    // in order, so a lower layer can use a trigger before a higher one tests it.
    for (const auto& c : t.conditions)
      if (bound_->parameters[static_cast<size_t>(c.parameter)].type == Type::Trigger)
        params_[static_cast<size_t>(c.parameter)].b = false;
    // Saved first, because EnterState overwrites both.
    const int from = L.state;
    const float fromTime = L.time;
    EnterState(layer, t.to, t.offset);
    // A controller that poses no bones has nothing to blend, so it switches without a fade.
    if (t.duration > 0 && !bound_->bones.empty()) {
      L.fromState = from;
      L.fromTime = fromTime;
      L.fadeLength = t.duration;
    }
  };

  for (const auto& t : cl.anyState) {
    // Otherwise a condition that stays true would restart its own target state every frame.
    if (t.to == L.state && !t.canTransitionToSelf) continue;
    if (holds(t)) {
      take(t);
      return true;
    }
  }
  for (const auto& t : st.transitions) {
    if (holds(t)) {
      take(t);
      return true;
    }
  }
  return false;
}

// ---- playing and events ----------------------------------------------------------

void Animator::Advance(float deltaTime) {
  if (!EnsureBound()) return;
  // Handlers may swap the controller; keep the one being played alive meanwhile.
  const std::shared_ptr<const CompiledAnimatorController> playing = bound_;
  // `speed` can change after Validate. A negative product becomes 0, and so does NaN, since
  // std::max returns its first argument when the comparison is false.
  const float step = std::max(0.0f, deltaTime * speed);
  for (size_t l = 0; l < playing->layers.size(); ++l) {
    // A handler run for the layer before may have disabled the animator or rebuilt layers_ for
    // another controller.
    if (!IsLive() || bound_ != playing) return;
    // Transitions come before time moves, so a parameter set since the last frame acts now and the
    // new state already receives this step.
    TryTransition(l);
    PlayLayer(l, step);
  }
  if (!IsLive() || bound_ != playing) return;
  if (bonesBoundTo_ != bound_.get()) poseDue_ = true;  // never show an unposed skeleton
  if (poseDue_) ApplyPose();
}

void Animator::PlayLayer(size_t layer, float deltaTime) {
  LayerState& L = layers_[layer];
  if (L.state < 0) return;
  const int state = L.state;
  const auto& st = bound_->layers[layer].states[static_cast<size_t>(state)];
  const float len = st.length;
  if (L.fromState >= 0) {
    // The state fading out keeps moving so the blend does not freeze its pose.
    const auto& from = bound_->layers[layer].states[static_cast<size_t>(L.fromState)];
    L.fromTime += deltaTime * from.speed;
    if (from.loop) L.fromTime = std::fmod(L.fromTime, from.length);
    // The fade is timed in the animator's scaled seconds and ignores the speed of either state.
    L.fade += deltaTime;
    if (L.fade >= L.fadeLength) L.fromState = -1;
  }
  float lo = L.time;
  const float hi = lo + deltaTime * st.speed;
  bool inclusive = L.fresh;
  L.fresh = false;

  // The new time is in place before any handler runs, so handlers read it.
  int wraps = 0;
  if (st.loop) {
    wraps = static_cast<int>(std::floor(hi / len));
    L.loops += wraps;
    // Rounding can put the remainder slightly outside the loop. It is clamped, and exactly `len`
    // becomes 0, so time stays below the length.
    L.time = std::clamp(hi - static_cast<float>(wraps) * len, 0.0f, len);
    if (L.time >= len) L.time = 0;
    // After a step of 10 loops, firing begins at loop 6. The new lower bound was not covered by an
    // earlier step, so it counts as inside.
    if (wraps > kMaxLoopsPerStep) {
      lo = static_cast<float>(wraps - kMaxLoopsPerStep) * len;
      inclusive = true;
    }
  } else {
    // Time runs on past the end: SampleState clamps it to the last pose, while exit times above 1
    // can still be reached.
    L.time = hi;
  }
  if (st.events.empty()) return;

  // Read before the first handler runs, so that FireEvent can compare against the entry being
  // played.
  const unsigned serial = L.serial;
  const int firstLoop = st.loop ? static_cast<int>(std::floor(lo / len)) : 0;
  for (int k = firstLoop; k <= wraps; ++k) {
    const float base = static_cast<float>(k) * len;
    for (size_t e = 0; e < st.events.size(); ++e) {
      const float t = st.events[e].time + base;
      // The window is (lo, hi], so consecutive steps do not fire an event twice. From 0.9 with a
      // step of 0.3 in a 1 s loop, an event at 0.1 is tried at 0.1 and 1.1, and 1.1 lies within
      // 0.9 to 1.2.
      if (t < lo || (t == lo && !inclusive) || t > hi) continue;
      // The remaining events belong to an entry that a handler has just ended.
      if (!FireEvent(layer, state, e, serial)) return;
    }
  }
}

bool Animator::FireEvent(size_t layer, int state, size_t eventIndex, unsigned serial) {
  // `bound_` is kept alive by Advance while handlers run, so this reference holds.
  const auto& st = bound_->layers[layer].states[static_cast<size_t>(state)];
  const std::string& name = st.events[eventIndex].handler;
  bool found = false;
  for (size_t h = 0; h < handlers_.size(); ++h) {
    if (handlers_[h].name != name) continue;
    Behaviour* owner = handlers_[h].owner.Get();
    if (!owner) continue;
    found = true;
    // An owner that is not live is passed over but still counts as found, so the missing-handler
    // warning is not logged for it.
    if (!owner->IsLive()) continue;
    // Copied out: the handler may register more handlers and move the list.
    auto thunk = handlers_[h].thunk;
    unsigned char method[kMethodSize];
    std::memcpy(method, handlers_[h].method, kMethodSize);
    const auto playing = bound_;
    thunk(*owner, method);
    // The serial is tested last: once bound_ has changed, layers_ may have another size and this
    // index may not exist.
    if (!IsLive() || bound_ != playing || layers_[layer].serial != serial) return false;
  }
  if (!found)
    ReportOnce(
        "event", name,
        [&] {
          return "Animator: node '" + GetNode().name + "' has no handler for the animation event '" + name +
                 "' of state '" + st.name + "'; a behaviour of this node should register it with RegisterEvent.";
        },
        true);
  return true;
}

void Animator::AddHandler(EventHandler h, Behaviour* owner) {
  if (!owner) {
    Log::Error("Animator: RegisterEvent('" + h.name + "') on node '" + GetNode().name + "' was given no behaviour.");
    return;
  }
  if (&owner->GetNode() != &GetNode()) {
    Log::Error("Animator: RegisterEvent('" + h.name + "') was called by a behaviour of node '" + owner->GetNode().name +
               "', but animation events only reach behaviours of the animator's node '" + GetNode().name +
               "'; register from a behaviour on that node.");
    return;
  }
  // Clears out handlers whose behaviour is gone, so the list does not grow as behaviours come and
  // go.
  std::erase_if(handlers_, [](const EventHandler& e) { return !e.owner; });
  h.owner = Ref<Behaviour>(owner);
  // A behaviour that registers the same method again, say at each enable, is still called once per
  // event. The method is compared as raw bytes over its full size.
  for (const EventHandler& e : handlers_)
    if (e.name == h.name && e.owner == h.owner && e.thunk == h.thunk &&
        std::memcmp(e.method, h.method, kMethodSize) == 0)
      return;
  handlers_.push_back(std::move(h));
}

// ---- inverse kinematics ----------------------------------------------------------

void Animator::SetIKPosition(IKGoal goal, Vector3 p) { goals_[Index(goal)].position = p; }
void Animator::SetIKRotation(IKGoal goal, Quaternion q) { goals_[Index(goal)].rotation = q.Normalized(); }
// Weights have to be set in the IK hook each time, because RunIKPass zeroes them for each layer
// before calling the hooks; position and rotation persist.
void Animator::SetIKPositionWeight(IKGoal goal, float w) { goals_[Index(goal)].positionWeight = Clamp01(w); }
void Animator::SetIKRotationWeight(IKGoal goal, float w) { goals_[Index(goal)].rotationWeight = Clamp01(w); }

const std::string& Animator::BoneName(IKGoal goal) const {
  switch (goal) {
    case IKGoal::LeftHand: return leftHandBone;
    case IKGoal::RightHand: return rightHandBone;
    case IKGoal::LeftFoot: return leftFootBone;
    case IKGoal::RightFoot: return rightFootBone;
  }
  // Reached only by a value outside the enum, where a reference must still be returned.
  return leftHandBone;
}

Node* Animator::Bone(IKGoal goal) const {
  const std::string& name = BoneName(goal);
  if (name.empty()) return nullptr;
  const BoneLink& link = bones_[Index(goal)];
  // The cached node counts only under the name it was found by, so a changed bone field takes
  // effect at once.
  if (link.resolvedName == name)
    if (Node* n = link.node.Get()) return n;
  // A name holding '/' is tried with FindChild alone; a plain name is then searched for at any
  // depth.
  Node* n = GetNode().FindChild(name);
  if (!n && name.find('/') == std::string::npos) n = GetNode().FindDescendant(name);
  return n;
}

Node* Animator::ResolveBone(IKGoal goal) {
  BoneLink& link = bones_[Index(goal)];
  const std::string& name = BoneName(goal);
  if (Node* n = link.node.Get(); n && link.resolvedName == name) return n;
  Node* n = Bone(goal);
  // A different bone starts a new link: the old limb is forgotten, and the local pose the bone has
  // now, before IK touches it, becomes the rest that RunIKPass restores.
  link.node = Ref<Node>(n);
  link.resolvedName = name;
  link.moved = false;
  link.mid = Ref<Node>();
  link.root = Ref<Node>();
  if (n) {
    link.restPosition = n->LocalPosition();
    link.restRotation = n->LocalRotation();
  }
  return n;
}

void Animator::RunIKPass() {
  if (!EnsureBound() || !bound_->anyIKPass) return;
  // With no clips, a bone's animated pose is the local pose it had before IK first
  // moved it; put it back so each pass pulls from there instead of from last frame.
  // Bones a clip poses got this frame's pose already.
  for (BoneLink& link : bones_) {
    if (!link.moved) continue;
    Node* n = link.node.Get();
    if (n && !IsPosed(n)) {
      n->SetLocalPosition(link.restPosition);
      n->SetLocalRotation(link.restRotation);
    }
    // BendLimb only turns these two, so their positions need no restoring.
    if (Node* m = link.mid.Get(); m && !IsPosed(m)) m->SetLocalRotation(link.midRest);
    if (Node* r = link.root.Get(); r && !IsPosed(r)) r->SetLocalRotation(link.rootRest);
  }
  const auto playing = bound_;
  for (size_t l = 0; l < playing->layers.size(); ++l) {
    if (!playing->layers[l].ikPass) continue;
    for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0;

    Node& node = GetNode();
    // The list is asked for again at every step, since a hook may add or remove components.
    for (size_t i = 0; i < node.Components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(node.Components()[i].get());
      if (b && b->IsLive()) b->OnAnimationIK(static_cast<int>(l));
      if (!IsLive() || bound_ != playing) return;
    }

    for (int gi = 0; gi < IKGoalCount; ++gi) {
      const Goal& g = goals_[gi];
      if (g.positionWeight <= 0 && g.rotationWeight <= 0) continue;
      const IKGoal goal = static_cast<IKGoal>(gi);
      Node* bone = ResolveBone(goal);
      if (!bone) {
        const std::string& name = BoneName(goal);
        ReportOnce("bone", IKGoalName(goal), [&] {
          return "Animator: node '" + GetNode().name + "' has an IK goal for " + IKGoalName(goal) +
                 (name.empty() ? std::string(" but no bone for it") : " but no node named '" + name + "' below it") +
                 "; set its bone field to a node below the animator.";
        });
        continue;
      }
      bones_[gi].moved = true;
      if (g.positionWeight > 0) {
        // Blends from the animated position, so a weight of 0.5 pulls the bone halfway to the
        // goal.
        const Vector3 target = Vector3::Lerp(bone->Position(), g.position, g.positionWeight);
        if (limbIK) BendLimb(bones_[gi], *bone, target);
        else bone->SetPosition(target);
      }
      // Has to follow the position: bending the limb turns the parents, and they would carry along
      // a rotation set earlier.
      if (g.rotationWeight > 0) bone->SetRotation(Quaternion::Slerp(bone->Rotation(), g.rotation, g.rotationWeight));
    }
  }
}

}  // namespace Engine

namespace Engine {

// ---- poses -----------------------------------------------------------------------

void Animator::BindBones() {
  const auto& names = bound_->bones;
  // A bone posed under an earlier controller keeps the rest it had then, not the
  // pose it was left in.
  struct Known {
    Node* node;
    Quaternion rotation;
    Vector3 position;
  };
  std::vector<Known> known;
  // Must run before the assigns below, which throw away the old nodes and rests.
  for (size_t b = 0; b < boneNodes_.size(); ++b)
    if (Node* n = boneNodes_[b].Get()) known.push_back({n, boneRest_[b], boneRestPosition_[b]});
  boneNodes_.assign(names.size(), Ref<Node>());
  boneRest_.assign(names.size(), Quaternion::Identity());
  boneRestPosition_.assign(names.size(), Vector3());
  pose_.assign(names.size(), BonePose{});
  for (size_t b = 0; b < names.size(); ++b) {
    Node* n = GetNode().FindDescendant(names[b]);
    if (!n) {
      ReportOnce("posed bone", names[b], [&] {
        return "Animator: node '" + GetNode().name + "' has no bone named '" + names[b] + "' for the clips of '" +
               controller->name + "'; that bone is not posed. Name the skeleton's nodes as the clips do.";
      }, true);
      // The slot keeps an empty reference, which ApplyPose passes over.
      continue;
    }
    boneNodes_[b] = Ref<Node>(n);
    boneRest_[b] = n->LocalRotation();
    boneRestPosition_[b] = n->LocalPosition();
    for (const Known& k : known)
      if (k.node == n) {
        boneRest_[b] = k.rotation;
        boneRestPosition_[b] = k.position;
      }
  }
  // Set even when bones are missing, so the search is not repeated each frame.
  bonesBoundTo_ = bound_.get();
}

// Worked out once per state and layer, then read for each bone.
struct Animator::StateSample {
  const CompiledAnimatorController::Motion* a = nullptr;  // nullptr: the state poses nothing
  const CompiledAnimatorController::Motion* b = nullptr;  // set: mixed with `a` by `mix`
  float timeA = 0, timeB = 0;                              // seconds into each clip
  float mix = 0;
};

Animator::StateSample Animator::SampleState(size_t layer, int state, float time) const {
  const auto& st = bound_->layers[layer].states[static_cast<size_t>(state)];
  StateSample s;
  if (st.motions.empty()) return s;
  // All clips of a state share one phase, which keeps them in step: halfway through the state, a 1
  // s clip is read at 0.5 s and a 0.6 s clip at 0.3 s.
  const float phase = Clamp01(time / st.length);
  auto one = [&](const CompiledAnimatorController::Motion& m) {
    s.a = &m;
    s.timeA = phase * m.clip->length;
    return s;
  };
  if (st.blendParameter < 0 || st.motions.size() == 1) return one(st.motions.front());
  const float v = params_[static_cast<size_t>(st.blendParameter)].f;
  const auto& ms = st.motions;
  // At or beyond the end thresholds one clip plays alone. The scan below relies on the thresholds
  // rising.
  if (v <= ms.front().threshold) return one(ms.front());
  if (v >= ms.back().threshold) return one(ms.back());
  size_t i = 1;
  while (i + 1 < ms.size() && ms[i].threshold < v) ++i;
  one(ms[i - 1]);
  s.b = &ms[i];
  s.timeB = phase * ms[i].clip->length;
  // Thresholds 2 and 6 with a value of 3 give 0.25, a quarter of the second clip.
  s.mix = InverseLerp(ms[i - 1].threshold, ms[i].threshold, v);
  return s;
}

// For a state without clips, `out` is left as it was, so the caller keeps the pose of the layers
// below.
bool Animator::SampleBone(const StateSample& s, size_t bone, BonePose& out) {
  if (!s.a) return false;
  auto sample = [bone](const CompiledAnimatorController::Motion& m, float t) {
    const CompiledAnimatorController::PreparedTrack* track = m.preparedOfBone[bone];
    // A bone this clip does not track gets the default pose, not the one from the layers below.
    if (!track) return BonePose{};
    return BonePose{track->Sample(t), track->hasOffsets ? track->source->SampleOffset(t) : Vector3()};
  };
  out = s.b ? Mix(sample(*s.a, s.timeA), sample(*s.b, s.timeB), s.mix) : sample(*s.a, s.timeA);
  return true;
}

void Animator::ApplyPose() {
  if (bound_->bones.empty()) return;
  if (bonesBoundTo_ != bound_.get()) BindBones();
  // Starts over each time, so nothing builds up from earlier frames; the layers are then laid over
  // each other in order.
  std::fill(pose_.begin(), pose_.end(), BonePose{});
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerState& L = layers_[l];
    if (L.state < 0) continue;
    const auto& cl = bound_->layers[l];
    const bool fading = L.fromState >= 0 && L.fade < L.fadeLength;
    // 0.1 s into a fade of 0.4 s this is 0.25: a quarter new state, the rest old.
    const float f = fading ? L.fade / L.fadeLength : 1.0f;
    const StateSample toState = SampleState(l, L.state, L.time);
    const StateSample fromState = fading ? SampleState(l, L.fromState, L.fromTime) : StateSample{};
    for (size_t b = 0; b < pose_.size(); ++b) {
      if (!cl.poses[b]) continue;
      const BonePose below = pose_[b];
      // Both begin as the pose below, so a fade to or from a state without clips blends with the
      // lower layers.
      BonePose to = below, from = below;
      SampleBone(toState, b, to);
      BonePose q = to;
      if (fading) {
        SampleBone(fromState, b, from);
        q = Mix(from, to, f);
      }
      // A layer of weight 0.25 moves the bone a quarter of the way from the lower layers' pose to
      // its own.
      pose_[b] = cl.weight >= 1 ? q : Mix(below, q, cl.weight);
    }
  }
  for (size_t b = 0; b < pose_.size(); ++b)
    if (Node* n = boneNodes_[b].Get()) {
      // Clip rotations are relative to the rest that BindBones recorded, not absolute.
      n->SetLocalRotation(boneRest_[b] * pose_[b].rotation);
      // Other bones keep their position, so one set elsewhere is not overwritten.
      if (bound_->movedBones[b]) n->SetLocalPosition(boneRestPosition_[b] + pose_[b].offset);
    }
}

// Needs a real node: null would match the empty slot of a bone that was not found.
bool Animator::IsPosed(const Node* n) const {
  for (const Ref<Node>& r : boneNodes_)
    if (r.Get() == n) return true;
  return false;
}

void Animator::BendLimb(BoneLink& link, Node& end, Vector3 goal) {
  Node* mid = link.mid.Get();
  Node* root = link.root.Get();
  // Looked up again only when a link is empty. The rests are read here, before the turns below
  // change them.
  if (!mid || !root) {
    mid = end.Parent();
    root = mid ? mid->Parent() : nullptr;
    // The limb must hang below the animator: turning the animator's own node
    // would swing the whole character.
    const bool below = root && root != &GetNode() && mid != &GetNode() && root->IsChildOf(GetNode());
    if (!below) {
      ReportOnce("limb", end.name, [&] {
        return "Animator: the IK bone '" + end.name + "' of node '" + GetNode().name +
               "' has no parent and grandparent below the animator to bend; it is moved on its own.";
      }, true);
      end.SetPosition(goal);
      return;
    }
    link.mid = Ref<Node>(mid);
    link.root = Ref<Node>(root);
    link.midRest = mid->LocalRotation();
    link.rootRest = root->LocalRotation();
  }
  const Vector3 a = root->Position(), b = mid->Position(), c = end.Position();
  const float upper = Vector3::Distance(a, b), lower = Vector3::Distance(b, c);
  // A bone this short has no usable direction, and its length is a divisor below.
  if (upper < 1e-5f || lower < 1e-5f) return;
  const Vector3 toGoal = goal - a;
  // Keeps the distance within what the limb can span: bones of 3 and 2 cover about 1 to 5, so for
  // a goal 7 away the limb stretches straight toward it.
  const float reach = Clamp(toGoal.Magnitude(), std::fabs(upper - lower) + 1e-5f, upper + lower);

  // The elbow first: open or close it until shoulder to hand spans `reach`, bending
  // in the plane the limb already lies in.
  const float cosElbow = Clamp((upper * upper + lower * lower - reach * reach) / (2 * upper * lower), -1.0f, 1.0f);
  // Law of cosines: bones of 3 and 4 with a reach of 5 give a cosine of 0, an elbow of 90 degrees.
  const float elbow = std::acos(cosElbow);
  // u points from the elbow back to the shoulder and v, square to it, toward the hand's side.
  // Turning from u by the elbow angle gives the lower bone's direction; at 180 degrees that is -u,
  // a straight limb.
  const Vector3 u = (a - b) / upper;
  Vector3 v = (c - b) - u * Vector3::Dot(c - b, u);
  if (v.SqrMagnitude() < 1e-10f) {
    // A straight limb has no plane of its own: bend it toward the character's front.
    v = GetNode().Forward() - u * Vector3::Dot(GetNode().Forward(), u);
    // The front lies along the limb as well, so take a direction that is square to it.
    if (v.SqrMagnitude() < 1e-10f) v = Vector3::Cross(u, Vector3::Right());
  }
  v = v.Normalized();
  const Vector3 wanted = u * std::cos(elbow) + v * std::sin(elbow);
  // A turn from the present direction, applied on top of the current rotation, so the animated
  // pose is adjusted and not replaced.
  mid->SetRotation(Quaternion::FromToRotation((c - b) / lower, wanted) * mid->Rotation());

  // Then the shoulder swings the limb onto the goal.
  const Vector3 reached = end.Position() - a;
  // `reached` is read after the elbow has turned and moved the end bone. If the goal or the end
  // bone lies on the shoulder there is no direction to turn by.
  if (toGoal.SqrMagnitude() > 1e-10f && reached.SqrMagnitude() > 1e-10f)
    root->SetRotation(Quaternion::FromToRotation(reached.Normalized(), toGoal.Normalized()) * root->Rotation());
}

}  // namespace Engine
