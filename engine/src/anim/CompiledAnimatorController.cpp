/*
 * Turns an AnimatorController into a form that refers to parameters, states and bones by index,
 * and samples rotation keys from precomputed spans. CompileAnimatorController looks in a
 * process-wide cache of weak pointers and on a miss lets a Compiler fill a new object in a fixed
 * order: parameters, bones, then each layer's states, motions and transitions, as each step looks
 * up what earlier ones stored. Bad set-up is logged and then dropped or corrected, so compiling
 * still gives a result. A second table maps parameter ids back to names. PreparedTrack does the
 * costly slerp work once, and Sample reuses it.
 */
#include "anim/CompiledAnimatorController.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace Engine {
namespace {

using Test = AnimatorCondition::Test;
using Type = AnimatorParameterType;

const char* TypeName(Type t) { return ParameterTypeName(t); }

const char* TestName(Test t) {
  switch (t) {
    case Test::True: return "True";
    case Test::False: return "False";
    case Test::Greater: return "Greater";
    case Test::Less: return "Less";
    case Test::Equals: return "Equals";
    case Test::NotEqual: return "NotEqual";
  }
  // Reached only by a value outside the enum, since each named test returns above.
  return "?";
}

// Decides whether a condition may be kept: AddTransition drops the whole transition when this is
// false. A Trigger can only be tested with True, and a Float has no equality tests.
bool TestSuits(Test test, Type type) {
  switch (type) {
    case Type::Float: return test == Test::Greater || test == Test::Less;
    case Type::Int: return test == Test::Greater || test == Test::Less || test == Test::Equals || test == Test::NotEqual;
    case Type::Bool: return test == Test::True || test == Test::False;
    case Type::Trigger: return test == Test::True;
  }
  return false;
}

class Compiler {
 public:
  // Keeps a reference, so the controller must outlive the compiler. Use one compiler per output:
  // prepared_ points into the deque of the object passed to Run.
  explicit Compiler(const AnimatorController& c) : src_(c) {}

  void Run(CompiledAnimatorController& out) {
    for (const AnimatorParameter& p : src_.parameters) {
      if (p.name.empty()) {
        Error("has a parameter with no name; it is ignored.");
        continue;
      }
      const int id = HashParameterName(p.name);
      bool clash = false;
      // Compares with the parameters accepted so far, so the earlier one wins a clash. Two
      // different names with the same hash clash too, because a look-up by id could not tell them
      // apart.
      for (const auto& q : out.parameters) {
        if (q.name == p.name) {
          Error("declares the parameter '" + p.name + "' twice; the second is ignored.");
          clash = true;
        } else if (q.id == id) {
          Error("parameters '" + q.name + "' and '" + p.name + "' share a parameter id; rename one.");
          clash = true;
        }
      }
      if (!clash) {
        out.parameters.push_back({p.name, id, p.type, p.defaultValue});
        // Pushed together with the record above, so the same index fits both arrays.
        out.parameterIds.push_back(id);
      }
    }

    // The skeleton first: every motion maps its tracks onto one bone list.
    for (const AnimatorLayer& layer : src_.layers)
      for (const AnimatorState& s : layer.states) {
        // Adds a clip's bones to the shared list, growing movedBones in step. One clip with offset
        // keys is enough to mark a bone as moved, whatever the other clips do.
        auto note = [&](const AnimationClip* clip) {
          if (!clip) return;
          for (const BoneTrack& t : clip->tracks) {
            auto it = std::find(out.bones.begin(), out.bones.end(), t.bone);
            if (it == out.bones.end()) {
              out.bones.push_back(t.bone);
              out.movedBones.push_back(0);
              it = out.bones.end() - 1;
            }
            if (!t.offsets.empty()) out.movedBones[static_cast<size_t>(it - out.bones.begin())] = 1;
          }
        };
        note(s.clip.get());
        // Blend motions count here even when the state names no blend parameter and so plays only
        // its own clip; the list can hold bones that no compiled motion moves.
        for (const auto& m : s.motions) note(m.clip.get());
      }

    for (size_t li = 0; li < src_.layers.size(); ++li) {
      const AnimatorLayer& layer = src_.layers[li];
      CompiledAnimatorController::Layer cl;
      cl.name = layer.name;
      cl.ikPass = layer.ikPass;
      out.anyIKPass = out.anyIKPass || layer.ikPass;
      for (const AnimatorState& s : layer.states) {
        // Names must be unique within a layer because transitions and the default state find their
        // state by name.
        if (FindState(cl, s.name) >= 0) {
          Error("layer '" + layer.name + "' has two states named '" + s.name + "'; the second is ignored.");
          continue;
        }
        CompiledAnimatorController::State cs;
        cs.name = s.name;
        cs.loop = s.loop;
        cs.length = s.length;
        // Written as a negated test so that NaN is caught along with zero and negative lengths.
        if (!(s.length > 0)) {
          Error("state '" + s.name + "' has a length of " + std::to_string(s.length) +
                " s; a clip must last more than 0 s. It plays as 1 s.");
          cs.length = 1;
        }
        // A negative speed becomes 0, and so does NaN, because std::max returns its first argument
        // when the comparison is false.
        cs.speed = std::max(0.0f, s.speed);
        cs.events = s.events;
        for (AnimationEvent& e : cs.events) {
          // Checks against the corrected length, so this must follow the fix above. In a state of
          // length 0, which becomes 1, an event at 1.5 s moves to 1 s.
          if (e.time < 0 || e.time > cs.length) {
            Error("state '" + s.name + "' has the event '" + e.handler + "' at " + std::to_string(e.time) +
                  " s, outside its clip of " + std::to_string(cs.length) + " s; it is moved to the nearest end.");
            e.time = std::clamp(e.time, 0.0f, cs.length);
          }
        }
        // Stable, so events at the same time, including several moved to the same end, keep the
        // order they were listed in.
        std::stable_sort(cs.events.begin(), cs.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        CompileMotions(out, s, cs);
        cl.states.push_back(std::move(cs));
      }
      // A layer without states keeps defaultState at -1, so a reader must check for that before
      // indexing.
      if (cl.states.empty()) {
        if (!layer.transitions.empty()) Error("layer '" + layer.name + "' has transitions but no states.");
      } else if (layer.defaultState.empty()) {
        cl.defaultState = 0;
      } else {
        cl.defaultState = FindState(cl, layer.defaultState);
        if (cl.defaultState < 0) {
          Error("layer '" + layer.name + "' starts in the unknown state '" + layer.defaultState +
                "'; it starts in '" + cl.states[0].name + "' instead.");
          cl.defaultState = 0;
        }
      }
      // Runs once all the layer's states are in place, so a transition may name a state listed
      // after its own, and the indices stay valid because no state is added or moved within the
      // list later.
      for (const AnimatorTransition& t : layer.transitions) AddTransition(out, cl, t);
      cl.weight = std::clamp(layer.weight, 0.0f, 1.0f);
      // An empty mask means the layer poses every bone; otherwise all start at 0 and only the
      // named ones are switched on.
      cl.poses.assign(out.bones.size(), layer.mask.empty() ? 1 : 0);
      for (const std::string& bone : layer.mask) {
        auto it = std::find(out.bones.begin(), out.bones.end(), bone);
        // A masked bone that no clip names has no index, so it is passed over without an error.
        if (it != out.bones.end()) cl.poses[static_cast<size_t>(it - out.bones.begin())] = 1;
      }
      out.layers.push_back(std::move(cl));
    }
  }

 private:
  static int FindState(const CompiledAnimatorController::Layer& l, const std::string& name) {
    for (size_t i = 0; i < l.states.size(); ++i)
      if (l.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Builds the transition in a local and stores it only at the end, so an early return leaves the
  // layer untouched. One bad condition drops the whole transition: leaving out just that condition
  // would let it fire more readily than was asked.
  void AddTransition(const CompiledAnimatorController& out, CompiledAnimatorController::Layer& cl,
                     const AnimatorTransition& t) {
    const std::string label = "the transition " + (t.from.empty() ? std::string("from any state") : "from '" + t.from + "'") +
                              " to '" + t.to + "'";
    const int to = FindState(cl, t.to);
    const int from = t.from.empty() ? -1 : FindState(cl, t.from);
    // An empty `from` gives -1 on purpose and means any state, so only a non-empty name that was
    // not found counts as an error.
    if (to < 0 || (!t.from.empty() && from < 0)) {
      Error(label + " names a state that layer '" + cl.name + "' does not have; it is ignored.");
      return;
    }
    CompiledAnimatorController::Transition ct;
    ct.to = to;
    ct.hasExitTime = t.hasExitTime;
    ct.exitTime = t.exitTime;
    ct.offset = std::clamp(t.offset, 0.0f, 1.0f);
    ct.duration = std::max(0.0f, t.duration);
    ct.canTransitionToSelf = t.canTransitionToSelf;
    for (const AnimatorCondition& c : t.conditions) {
      int index = -1;
      for (size_t i = 0; i < out.parameters.size(); ++i)
        if (out.parameters[i].name == c.parameter) index = static_cast<int>(i);
      if (index < 0) {
        Error(label + " tests the unknown parameter '" + c.parameter + "'; the transition is ignored.");
        return;
      }
      const Type type = out.parameters[static_cast<size_t>(index)].type;
      if (!TestSuits(c.test, type)) {
        Error(label + " tests the " + TypeName(type) + " parameter '" + c.parameter + "' with " + TestName(c.test) +
              ", which does not suit that type; the transition is ignored.");
        return;
      }
      ct.conditions.push_back({index, c.test, c.threshold});
    }
    // Past the check above, a negative `from` can only mean any state.
    if (from < 0) cl.anyState.push_back(std::move(ct));
    else cl.states[static_cast<size_t>(from)].transitions.push_back(std::move(ct));
  }

  // The clip must not be null, which both callers check. The bone list must already be complete,
  // as preparedOfBone gets one entry per bone in the same order.
  CompiledAnimatorController::Motion MakeMotion(CompiledAnimatorController& out, float threshold,
                                               const std::shared_ptr<const AnimationClip>& clip) {
    CompiledAnimatorController::Motion m;
    m.threshold = threshold;
    m.clip = clip;
    m.preparedOfBone.reserve(out.bones.size());
    for (const std::string& bone : out.bones) {
      const BoneTrack* track = clip->FindTrack(bone);
      const CompiledAnimatorController::PreparedTrack* prepared = nullptr;
      if (track) {
        // Keyed by the track's address, so a clip played by several states is prepared once and
        // its motions share the pointer.
        auto [it, made] = prepared_.try_emplace(track, nullptr);
        if (made) it->second = &out.preparedTracks.emplace_back(*track);
        prepared = it->second;
      }
      m.preparedOfBone.push_back(prepared);
    }
    return m;
  }

  // Without a blend parameter the state plays its own clip, or nothing if it has none. With one,
  // its motions are used and its own clip is not.
  void CompileMotions(CompiledAnimatorController& out, const AnimatorState& s,
                      CompiledAnimatorController::State& cs) {
    if (s.blendParameter.empty()) {
      if (s.clip) cs.motions.push_back(MakeMotion(out, 0, s.clip));
      return;
    }
    for (size_t i = 0; i < out.parameters.size(); ++i)
      if (out.parameters[i].name == s.blendParameter) cs.blendParameter = static_cast<int>(i);
    // Catches both an unknown name, which leaves the index at -1, and a parameter of another type.
    if (cs.blendParameter < 0 || out.parameters[static_cast<size_t>(cs.blendParameter)].type != Type::Float) {
      Error("state '" + s.name + "' blends on '" + s.blendParameter +
            "', which is not a Float parameter of this controller; it shows its first motion only.");
      cs.blendParameter = -1;
    }
    for (const auto& m : s.motions) {
      if (!m.clip) {
        Error("state '" + s.name + "' has a blend motion with no clip; it is left out.");
        continue;
      }
      cs.motions.push_back(MakeMotion(out, m.threshold, m.clip));
    }
    // Ascending thresholds let neighbouring motions bracket a parameter value; equal thresholds
    // keep their listed order.
    std::stable_sort(cs.motions.begin(), cs.motions.end(),
                     [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
    // The cut follows the sort, so the motion kept is the one with the lowest threshold: of 2, 0
    // and 1, the one at 0.
    if (cs.blendParameter < 0 && cs.motions.size() > 1) cs.motions.resize(1);
  }

  void Error(const std::string& text) {
    Log::Error("AnimatorController: '" + (src_.name.empty() ? std::string("(unnamed)") : src_.name) + "' " + text);
  }

  const AnimatorController& src_;
  // The prepared form of each clip track met so far.
  std::unordered_map<const BoneTrack*, const CompiledAnimatorController::PreparedTrack*> prepared_;
};

// Holds a weak pointer, so the cache does not keep a compiled controller alive once its users let
// go.
struct CacheEntry {
  std::weak_ptr<const CompiledAnimatorController> compiled;
};

std::unordered_map<const AnimatorController*, CacheEntry>& Cache() {
  static std::unordered_map<const AnimatorController*, CacheEntry> cache;
  return cache;
}

// Entries are not removed, and an unordered_map does not move its elements when it grows, so
// pointers handed out by ParameterNameForId stay valid.
std::unordered_map<int, std::string>& IdNames() {
  static std::unordered_map<int, std::string> names;
  return names;
}

}  // namespace

int HashParameterName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast stops a signed char from being sign-extended, which would change the hash of bytes
    // above 127 from platform to platform. For "a" the result is 0xE40C292C, which is negative as
    // an int, so a negative id is normal.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

const std::string* ParameterNameForId(int id) {
  auto& names = IdNames();
  auto it = names.find(id);
  return it == names.end() ? nullptr : &it->second;
}

int RememberParameterId(std::string_view name) {
  const int id = HashParameterName(name);
  // The first name stored for an id stays, even if another name hashes to the same value.
  IdNames().try_emplace(id, name);
  return id;
}

std::shared_ptr<const CompiledAnimatorController> CompileAnimatorController(
    const std::shared_ptr<const AnimatorController>& controller) {
  if (!controller) return nullptr;
  auto& cache = Cache();
  // The compiled form holds the controller, so an entry whose compiled form is
  // still alive cannot belong to a freed controller at a reused address.
  auto it = cache.find(controller.get());
  // A live entry is returned as it stands, without comparing contents, so changes made to the
  // controller meanwhile do not show in it.
  if (it != cache.end())
    if (auto live = it->second.compiled.lock()) return live;
  // Dropping dead entries on each miss keeps the map from growing with every controller ever
  // compiled.
  std::erase_if(cache, [](const auto& kv) { return kv.second.compiled.expired(); });

  auto compiled = std::make_shared<CompiledAnimatorController>();
  // Shares ownership of the controller, which the address-keyed cache relies on.
  compiled->source = controller;
  Compiler(*controller).Run(*compiled);
  cache[controller.get()].compiled = compiled;
  return compiled;
}

// Both halves repeat Quaternion::Slerp's arithmetic step for step (the same
// operations on the same floats), so the prepared sample is the slerp's, bit for bit.
CompiledAnimatorController::PreparedTrack::PreparedTrack(const BoneTrack& track)
    : source(&track), hasOffsets(!track.offsets.empty()) {
  if (track.keys.empty()) return;
  first = track.keys.front().rotation;
  last = track.keys.back().rotation;
  firstTime = track.keys.front().time;
  lastTime = track.keys.back().time;
  // N keys give N-1 spans, so a single key gives none and Sample returns `first`.
  for (size_t i = 1; i < track.keys.size(); ++i) {
    KeySpan& s = spans.emplace_back();
    s.start = track.keys[i - 1].time;
    s.end = track.keys[i].time;
    ends.push_back(s.end);
    // Equal times still count as sorted; only a step back in time makes Sample use its slower
    // scan.
    if (s.end < s.start) sorted = false;
    s.a = track.keys[i - 1].rotation;
    s.b = track.keys[i].rotation;
    float d = Quaternion::Dot(s.a, s.b);
    // A quaternion and its negative are the same rotation, so flipping one gives the shorter way
    // round. A dot product of -0.8 becomes 0.8, for an angle of about 0.6435 rad with a sine of
    // 0.6.
    if (d < 0.0f) {
      s.b = {-s.b.x, -s.b.y, -s.b.z, -s.b.w};
      d = -d;
    }
    // For such close keys the sine nears zero and dividing by it would be unstable. theta and
    // sinTheta stay 0 here, so Sample must test `near` before using them.
    s.near = d > 0.9995f;
    if (!s.near) {
      s.theta = std::acos(Clamp(d, -1.0f, 1.0f));
      s.sinTheta = std::sin(s.theta);
    }
  }
}

Quaternion CompiledAnimatorController::PreparedTrack::Sample(float time) const {
  if (spans.empty()) return first;
  if (!(time > firstTime)) return first;  // a NaN time too, as BoneTrack::Sample
  if (time >= lastTime) return last;
  // The span BoneTrack::Sample's scan stops at: with the times in order, the count
  // of spans ending before `time` (bar the last), which needs no branch per key
  // (the scan's exit was a misprediction a bone).
  size_t i = 0;
  // With keys at 0, 1, 2 and 3 s, `ends` is 1, 2, 3. At 1.5 s only the first end is earlier, so i
  // is 1, the span from 1 to 2 s; at exactly 1 s i is 0. Counting is right only for ordered times,
  // so other tracks stop at the first end not before `time`.
  if (sorted) {
    for (size_t j = 0; j + 1 < ends.size(); ++j) i += ends[j] < time ? 1 : 0;
  } else {
    while (i + 1 < ends.size() && ends[i] < time) ++i;
  }
  const KeySpan& s = spans[i];
  const float span = s.end - s.start;
  // In the example above, 1.5 s gives t = 0.5. The fallback avoids dividing by a span of zero
  // length and lands on its second key.
  float t = span > 0 ? (time - s.start) / span : 1.0f;
  t = Clamp01(t);
  const Quaternion& a = s.a;
  const Quaternion& b = s.b;
  if (s.near)
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  // Weights run from 1 and 0 at t = 0 to 0 and 1 at t = 1. With theta 0.6435 and t = 0.5 both are
  // about 0.316 / 0.6 = 0.527; they need not add up to 1.
  const float wa = std::sin((1.0f - t) * s.theta) / s.sinTheta, wb = std::sin(t * s.theta) / s.sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

}  // namespace Engine
