#pragma once
// An AnimatorController with its names resolved to indices, checked once and
// shared by every animator that plays the same controller.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Quaternion.h"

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
  /// Two neighbouring rotation keys with what a slerp between them needs worked
  /// out once: the second key turned to the first's side and the angle between them.
  struct KeySpan {
    float start = 0, end = 0;  // the keys' times, seconds
    Quaternion a, b;
    bool near = false;  // keys this close are nlerped, as Quaternion::Slerp does
    float theta = 0, sinTheta = 0;
  };
  /// A track's rotation keys ready to sample every frame: a sample costs two sines
  /// where a slerp from the keys costs an arc cosine and three, and reads one
  /// contiguous array. Sample gives BoneTrack::Sample's result bit for bit, so the
  /// poses (and whatever reads the bones) do not change with it.
  struct PreparedTrack {
    const BoneTrack* source = nullptr;
    bool hasOffsets = false;     // whether `source` moves its bone too
    std::vector<float> ends;     // per span its second key's time: what a sample scans
    bool sorted = true;          // keys in time order, as Key() keeps them
    std::vector<KeySpan> spans;  // empty: the track holds one key, or none
    Quaternion first, last;      // identity for a track without rotation keys
    float firstTime = 0, lastTime = 0;

    explicit PreparedTrack(const BoneTrack& track);
    Quaternion Sample(float time) const;
  };
  /// A clip with, per skeleton bone (CompiledAnimatorController::bones), its track.
  struct Motion {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
    // Per bone, its track prepared (nullptr: the bone rests); in preparedTracks.
    std::vector<const PreparedTrack*> preparedOfBone;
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
  /// parameters[i].id for every i: what a look-up by id scans, a cache line for a
  /// dozen parameters where the records take one each.
  std::vector<int> parameterIds;
  std::vector<Layer> layers;
  bool anyIKPass = false;
  /// Every bone a clip of this controller names, in first-seen order.
  std::vector<std::string> bones;
  /// Per bone: whether any clip moves it (offset keys), so only those get positions.
  std::vector<char> movedBones;
  /// Every clip track the motions sample, prepared once however many states play
  /// its clip (a blend's clips recur across states): fewer bytes for the frame to
  /// pull through the cache. A deque, so the motions' pointers stay put.
  std::deque<PreparedTrack> preparedTracks;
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
