#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/IKGoal.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class AnimationSystem;
class Node;
struct CompiledAnimatorController;

/// What a layer is playing now. `name` points into the controller: read it
/// while the animator and its controller live.
struct AnimatorStateInfo {
  std::string_view name;
  /// Time in clips: 0.5 is half way through, 2.25 a quarter into the third loop.
  /// A clip that does not loop keeps counting past 1 while it holds its last pose.
  float normalizedTime = 0;
  /// Clip length in seconds.
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

/// Plays an AnimatorController on its node: named parameters that gameplay sets,
/// states that run for their clip's length, transitions on parameters and exit
/// times, animation events that call handlers of behaviours on this node, the
/// poses of the states' clips on bone nodes below it, and an inverse-kinematics
/// pass that moves named bone nodes toward goals.
///
/// Poses: after the layers have played, each bone a clip names gets its rest
/// rotation times the blended clip rotation: layer by layer from the base up, each
/// layer's state (cross-faded from the state it left over the transition's
/// duration, a 1-D blend mixed on its parameter) replaces, by the layer's weight,
/// what the layers below made of the bones in its mask. Bones are found by name
/// below the node when first posed; their rest rotation is their local rotation
/// then. Only rotations are posed; positions stay the scene builder's.
///
/// The AnimationSystem advances every live animator once per frame in game time
/// (frame stage 5; nothing advances at time scale 0); far from the main camera it
/// poses the bones only every second or fourth frame (AnimationSettings). Per
/// layer, each frame:
/// transitions are checked with the parameters as they stand (any-state ones
/// first, then those of the current state, first match wins; one transition per
/// frame), then the current state plays for the frame's time and every event whose
/// time it crosses fires, in time order, also across a loop's wrap.
///
/// Set-up mistakes (an unknown parameter, a wrong type, an event with no handler)
/// are logged once per name and animator, never thrown; a missing value reads 0.
/// Parameter look-up by name costs a hash and a scan of the parameter list; the
/// int overloads take ParameterId(name) to skip the hash.
class Animator final : public Component {
 public:
  /// The state machine (shared, read-only). Changing it restarts the animator.
  std::shared_ptr<const AnimatorController> controller;
  /// Whether the animation should move the node. Stored for gameplay to read and
  /// set: no clip moves anything here.
  bool applyRootMotion = false;
  /// Playback rate of every layer (>= 0).
  float speed = 1;
  /// The bone nodes IK goals move: a descendant's name, or a path of names
  /// joined by '/', below this node. Empty: that goal has no bone.
  std::string leftHandBone, rightHandBone, leftFootBone, rightFootBone;
  /// Whether a goal bends its limb: the goal bone's parent (forearm, shin) and its
  /// grandparent (upper arm, thigh) turn so that the bone reaches the goal (two-bone
  /// IK, the bend kept in the limb's plane), stopping at full stretch when the goal
  /// is out of reach. Off: the goal bone alone is moved toward the goal.
  bool limbIK = false;

  Animator() = default;
  /// Copies the settings and the event handlers (whose behaviours Spawn remaps to
  /// the copy); the playing state starts afresh.
  Animator(const Animator& o);
  ~Animator() override;

  /// A stable number for a parameter name, for the int overloads below. The same
  /// name gives the same number in every run.
  static int ParameterId(std::string_view name);

  // --- parameters ----------------------------------------------------------------
  void SetFloat(std::string_view name, float value);
  /// Moves the float toward `value` as a critically damped spring that gets there
  /// in about `dampTime` seconds; call it every frame with the frame's time.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  int GetInt(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition that tests it runs.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Whether a trigger is set now (Bool parameters: their value).
  bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

  void SetFloat(int id, float value);
  float GetFloat(int id) const;
  void SetInt(int id, int value);
  int GetInt(int id) const;
  void SetBool(int id, bool value);
  bool GetBool(int id) const;
  void SetTrigger(int id);
  void ResetTrigger(int id);

  bool HasParameter(std::string_view name) const;

  // --- states ----------------------------------------------------------------------
  int LayerCount() const;
  AnimatorStateInfo CurrentState(int layer = 0) const;
  /// Jumps to a state now, at the given normalized time, without a transition.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

  // --- events ----------------------------------------------------------------------
  /// Makes `owner->method()` the handler of animation events named `handler`.
  /// `owner` must be a behaviour on this animator's node. Registering the same
  /// handler again does nothing; several behaviours may handle one name (called
  /// in the order they registered). A disabled behaviour's handler is skipped.
  template <class B>
  void RegisterEvent(std::string_view handler, B* owner, void (B::*method)());

  // --- inverse kinematics ----------------------------------------------------------
  // Set goals from Behaviour::OnAnimationIK. Weights (0..1) start at 0 in every
  // pass; after the hooks the goal's bone is moved from its animated pose toward
  // the goal by the weight (world position, world rotation).
  void SetIKPosition(IKGoal goal, Vector3 worldPosition);
  void SetIKRotation(IKGoal goal, Quaternion worldRotation);
  void SetIKPositionWeight(IKGoal goal, float weight);
  void SetIKRotationWeight(IKGoal goal, float weight);
  Vector3 IKPosition(IKGoal goal) const { return goals_[Index(goal)].position; }
  Quaternion IKRotation(IKGoal goal) const { return goals_[Index(goal)].rotation; }
  float IKPositionWeight(IKGoal goal) const { return goals_[Index(goal)].positionWeight; }
  float IKRotationWeight(IKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
  /// The bone node the goal moves, or nullptr when its name is empty or not found.
  Node* Bone(IKGoal goal) const;
  /// The bones the controller's clips pose, found below the node (nullptr where
  /// missing), in the controller's order; empty before the first pose.
  const std::vector<Ref<Node>>& PosedBones() const { return boneNodes_; }

  // --- stepping (the AnimationSystem calls these) ------------------------------------
  /// Checks transitions and plays `deltaTime` game seconds of every layer, then
  /// poses the bones unless the system made this a frame off for a far animator
  /// (the first pose under a controller is never put off).
  void Advance(float deltaTime);
  /// The IK pass of every layer that asks for one.
  void RunIKPass();

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr size_t kMethodSize = 16;
  struct EventHandler {
    std::string name;
    Ref<Behaviour> owner;
    void (*thunk)(Behaviour&, const unsigned char*) = nullptr;
    unsigned char method[kMethodSize] = {};
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped SetFloat
  };
  struct LayerState {
    int state = -1;
    float time = 0;     // seconds into the current loop, 0..length
    int loops = 0;      // whole loops played
    bool fresh = true;  // events at exactly `time` still due
    unsigned serial = 0;
    // The state being faded out (pose only; its events no longer fire).
    int fromState = -1;
    float fromTime = 0;
    float fade = 0, fadeLength = 0;  // seconds into the cross-fade, and its length
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct BoneLink {
    Ref<Node> node;
    std::string resolvedName;  // the name `node` was found for
    Vector3 restPosition;      // local pose before any IK: the "animated" pose
    Quaternion restRotation;
    bool moved = false;
    // The limb above the goal bone, when limbIK bends it.
    Ref<Node> mid, root;
    Quaternion midRest, rootRest;
  };

  static size_t Index(IKGoal g) { return static_cast<size_t>(g); }
  void AddHandler(EventHandler h, Behaviour* owner);
  bool EnsureBound() const;
  void Bind() const;
  // `accepted` is a mask of 1 << AnimatorParameterType.
  int FindParameter(std::string_view name, unsigned accepted) const;
  int FindParameter(int id, unsigned accepted) const;
  int CheckParameter(int index, std::string_view name, unsigned accepted) const;
  // Logs makeText() unless (kind, name) was reported before; the text is only
  // built the first time, so a mistake repeated every frame costs a scan.
  template <class MakeText>
  void ReportOnce(std::string_view kind, std::string_view name, MakeText makeText, bool warning = false) const;
  void EnterState(size_t layer, int state, float normalizedTime) const;
  bool TryTransition(size_t layer);
  void PlayLayer(size_t layer, float deltaTime);
  bool FireEvent(size_t layer, int state, size_t eventIndex, unsigned serial);
  Node* ResolveBone(IKGoal goal);
  const std::string& BoneName(IKGoal goal) const;
  void BindBones();
  void ApplyPose();
  struct BonePose {
    Quaternion rotation;  // relative to rest
    Vector3 offset;       // from the rest position
  };
  static BonePose Mix(const BonePose& a, const BonePose& b, float t) {
    return {Quaternion::Slerp(a.rotation, b.rotation, t), Vector3::LerpUnclamped(a.offset, b.offset, t)};
  }
  // A state's motions as they stand this frame (which clips, at what times, mixed
  // how), worked out once per state and frame rather than once per bone.
  struct StateSample;
  StateSample SampleState(size_t layer, int state, float time) const;
  // The state's pose of bone `b`; false when the state poses nothing.
  static bool SampleBone(const StateSample& s, size_t bone, BonePose& out);
  bool IsPosed(const Node* n) const;
  void BendLimb(BoneLink& link, Node& end, Vector3 goal);

  // Runtime state, rebuilt from the controller (mutable: reading a parameter
  // binds the controller on first use).
  mutable std::shared_ptr<const CompiledAnimatorController> bound_;
  mutable std::vector<ParamValue> params_;
  mutable std::vector<LayerState> layers_;
  mutable std::vector<std::string> reported_;  // "kind:name" already logged
  mutable unsigned nextSerial_ = 0;            // tells one state entry from the next
  std::vector<EventHandler> handlers_;
  Goal goals_[IKGoalCount];
  BoneLink bones_[IKGoalCount];
  // Posed bones, by the compiled controller's bone index.
  std::vector<Ref<Node>> boneNodes_;
  std::vector<Quaternion> boneRest_;
  std::vector<Vector3> boneRestPosition_;
  std::vector<BonePose> pose_;  // scratch, reused every frame
  mutable const void* bonesBoundTo_ = nullptr;
  AnimationSystem* system_ = nullptr;
  // Set by the AnimationSystem each frame: whether this frame poses the bones
  // (far animators skip some frames), and this animator's place in that rotation.
  bool poseDue_ = true;
  unsigned poseTurn_ = 0;
  friend class AnimationSystem;
};

// ---- templates ------------------------------------------------------------------

template <class B>
void Animator::RegisterEvent(std::string_view handler, B* owner, void (B::*method)()) {
  static_assert(std::is_base_of_v<Behaviour, B>, "RegisterEvent takes a method of a Behaviour");
  using Method = void (B::*)();
  static_assert(sizeof(Method) <= kMethodSize, "member function pointer larger than expected");
  EventHandler h;
  h.name = std::string(handler);
  std::memcpy(h.method, &method, sizeof(Method));
  h.thunk = [](Behaviour& b, const unsigned char* m) {
    Method fn;
    std::memcpy(&fn, m, sizeof(Method));
    (static_cast<B&>(b).*fn)();
  };
  AddHandler(std::move(h), owner);
}

}  // namespace Engine
