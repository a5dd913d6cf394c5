#pragma once
// The animator's state machine as plain data. Scene builders fill one in C++ and
// share it, read-only, between every animator that uses it:
//
//   auto c = std::make_shared<AnimatorController>();
//   c->name = "Soldier";
//   c->AddFloat("Forward");
//   c->AddTrigger("Die");
//   c->AddState("Idle", 1.0f, true);
//   c->AddState("Walk", 0.9f, true).Event(0.2f, "PlayFootstepSound");
//   c->AddState("Death", 1.5f);
//   c->AddTransition("Idle", "Walk").When("Forward", AnimatorCondition::Test::Greater, 0.1f);
//   c->AddAnyStateTransition("Death").When("Die");
//   animator.controller = c;   // std::shared_ptr<const AnimatorController>
//
// Names are checked when an animator first uses the controller (errors are
// logged once per controller); do not change a controller after that.
// A state is a clip's timing (length, looping, speed, events), which is all that
// gameplay observes, and optionally the pose it shows: an AnimationClip, or a 1-D
// blend of clips on a float parameter. A state without a clip poses nothing and
// lets the layers below show through.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// The type's name as set-up messages print it.
inline const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "?";
}

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  /// Starting value: the float itself, rounded for Int, non-zero is true for Bool.
  /// Triggers always start unset.
  float defaultValue = 0;
};

/// A call, by handler name, at a time of a state's clip.
struct AnimationEvent {
  /// Seconds from the start of the clip, 0..length.
  float time = 0;
  /// The name a behaviour of the animator's node registered (Animator::RegisterEvent).
  std::string handler;
};

struct AnimatorState {
  std::string name;
  /// Clip length in seconds (> 0).
  float length = 1;
  bool loop = false;
  /// Playback rate of this state; 2 plays the clip in half its length.
  float speed = 1;
  std::vector<AnimationEvent> events;
  /// The pose it shows, stretched over `length`; nullptr: none.
  std::shared_ptr<const AnimationClip> clip;
  /// A 1-D blend instead of `clip` when `blendParameter` names a Float: the two
  /// motions whose thresholds bracket the parameter are mixed by where it lies
  /// between them (outside the range the nearest motion alone). Every motion is
  /// stretched over the state's length, so their steps stay in phase.
  struct Motion {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
  };
  std::string blendParameter;
  std::vector<Motion> motions;  // ascending thresholds

  AnimatorState& Event(float time, std::string handler) {
    events.push_back({time, std::move(handler)});
    return *this;
  }
  AnimatorState& Clip(std::shared_ptr<const AnimationClip> c) {
    clip = std::move(c);
    return *this;
  }
  AnimatorState& Blend(std::string parameter, std::vector<Motion> m) {
    blendParameter = std::move(parameter);
    motions = std::move(m);
    return *this;
  }
};

struct AnimatorCondition {
  /// Which tests suit which parameter: True (Bool true, Trigger set),
  /// False (Bool false), Greater and Less (Float, Int), Equals and NotEqual (Int).
  enum class Test { True, False, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Test test = Test::True;
  float threshold = 0;
};

struct AnimatorTransition {
  /// The state it leaves; empty for a transition from any state.
  std::string from;
  std::string to;
  /// All must hold. Triggers named here are consumed when the transition runs.
  std::vector<AnimatorCondition> conditions;
  /// With an exit time the transition waits until the state's normalized time
  /// (1 = one whole clip, 2 = two loops) reaches exitTime.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Cross-fade length in seconds. The state changes at once (CurrentState names
  /// the new one and only its events fire); the pose fades from the old state's,
  /// which keeps playing meanwhile, to the new one's over this time.
  float duration = 0;
  /// Normalized time at which the destination state starts.
  float offset = 0;
  /// Any-state transitions only: whether it may restart the state it leads to.
  /// Off by default, so a held bool does not restart the state every frame.
  bool canTransitionToSelf = false;

  AnimatorTransition& When(std::string parameter, AnimatorCondition::Test test = AnimatorCondition::Test::True,
                           float threshold = 0) {
    conditions.push_back({std::move(parameter), test, threshold});
    return *this;
  }
  AnimatorTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorTransition& Fade(float seconds) {
    duration = seconds;
    return *this;
  }
};

struct AnimatorLayer {
  std::string name = "Base";
  /// The state an animator starts in; empty means the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Whether the animator runs its inverse-kinematics pass for this layer
  /// (Behaviour::OnAnimationIK(layerIndex), then the IK goals are applied).
  bool ikPass = false;
  /// The bones this layer poses (names as in the clips); empty: every bone. An
  /// upper-body layer names the spine and arms and leaves the legs to the base.
  std::vector<std::string> mask;
  /// How much of the layers below this layer's pose replaces (0..1).
  float weight = 1;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  /// Layer 0 is the base layer. A controller may have parameters and no states.
  std::vector<AnimatorLayer> layers;

  // Building helpers. Returned references stay valid until the next Add on the
  // same list.
  AnimatorController& AddFloat(std::string parameter, float defaultValue = 0) {
    return AddParameter(std::move(parameter), AnimatorParameterType::Float, defaultValue);
  }
  AnimatorController& AddInt(std::string parameter, int defaultValue = 0) {
    return AddParameter(std::move(parameter), AnimatorParameterType::Int, static_cast<float>(defaultValue));
  }
  AnimatorController& AddBool(std::string parameter, bool defaultValue = false) {
    return AddParameter(std::move(parameter), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
  }
  AnimatorController& AddTrigger(std::string parameter) {
    return AddParameter(std::move(parameter), AnimatorParameterType::Trigger, 0);
  }
  AnimatorController& AddParameter(std::string parameter, AnimatorParameterType type, float defaultValue) {
    parameters.push_back({std::move(parameter), type, defaultValue});
    return *this;
  }

  /// The layer at `index`, created (with the layers before it) if missing.
  AnimatorLayer& Layer(int index = 0) {
    if (index < 0) index = 0;
    while (static_cast<int>(layers.size()) <= index) {
      layers.emplace_back();
      if (layers.size() > 1) layers.back().name = "Layer " + std::to_string(layers.size() - 1);
    }
    return layers[static_cast<size_t>(index)];
  }
  AnimatorState& AddState(std::string state, float length, bool loop = false, int layer = 0) {
    AnimatorState s;
    s.name = std::move(state);
    s.length = length;
    s.loop = loop;
    return Layer(layer).states.emplace_back(std::move(s));
  }
  AnimatorTransition& AddTransition(std::string from, std::string to, int layer = 0) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return Layer(layer).transitions.emplace_back(std::move(t));
  }
  AnimatorTransition& AddAnyStateTransition(std::string to, int layer = 0) { return AddTransition("", std::move(to), layer); }
};

}  // namespace Engine
