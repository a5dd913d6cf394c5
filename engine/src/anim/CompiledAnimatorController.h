#pragma once
// An AnimatorController with its names resolved to indices, checked once and
// shared by every animator that plays the same controller.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace Engine {

struct CompiledAnimatorController {
  struct Parameter {
    std::string name;
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
  };
  struct Condition {
    int parameter = -1;
    AnimatorCondition::Test test = AnimatorCondition::Test::True;
    float threshold = 0;
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float offset = 0;
    float duration = 0;
    bool canTransitionToSelf = false;
  };
  /// A clip with, per skeleton bone (CompiledAnimatorController::bones), its track.
  struct Motion {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<const BoneTrack*> trackOfBone;  // nullptr: the bone rests
  };
  struct State {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<Transition> transitions;
    std::vector<Motion> motions;  // empty: poses nothing; one: a clip; more: a blend
    int blendParameter = -1;
  };
  struct Layer {
    std::string name;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = -1;
    bool ikPass = false;
    std::vector<char> poses;  // per bone: whether this layer poses it
    float weight = 1;
  };

  std::shared_ptr<const AnimatorController> source;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  bool anyIKPass = false;
  /// Every bone a clip of this controller names, in first-seen order.
  std::vector<std::string> bones;
  /// Per bone: whether any clip moves it (offset keys), so only those get positions.
  std::vector<char> movedBones;
};

/// The compiled form of `controller`, from a cache while any animator still uses
/// it; set-up errors are logged when it is first compiled.
std::shared_ptr<const CompiledAnimatorController> CompileAnimatorController(
    const std::shared_ptr<const AnimatorController>& controller);

/// FNV-1a of the name, as an int.
int HashParameterName(std::string_view name);
/// HashParameterName, remembering the name for error messages.
int RememberParameterId(std::string_view name);
/// The name a hash was made from, if ParameterId made it in this process.
const std::string* ParameterNameForId(int id);

}  // namespace Engine
