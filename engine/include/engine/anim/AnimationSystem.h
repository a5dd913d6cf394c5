#pragma once
#include <vector>

#include "engine/core/Module.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Animator;
class World;

/// How often far figures have their bones posed. A figure far from the main
/// camera covers a few pixels, where a pose a frame or three old cannot be told
/// from a fresh one, while posing every bone is the costliest part of a crowd's
/// frame. Distances are metres from the main camera (Camera::Main) to the
/// animator's node, at a 60° field of view: a narrower view (a scope) brings far
/// figures closer in proportion, so they are posed as often as their size on the
/// screen asks. A figure out of the camera's view (its node more than
/// `viewRadius` outside the view's pyramid: behind, beside, above) is posed as a
/// figure beyond the quarter-rate distance: it cannot be seen, but gameplay still
/// reads its bones now and then (a muzzle, a hand). With no camera every animator
/// is posed every frame.
///
/// Only the poses thin out: states, transitions and animation events run every
/// frame, and a frame that poses gives exactly the pose a full rate would give.
struct AnimationSettings {
  /// Beyond this distance bones are posed every second frame.
  float halfRateDistance = 20;
  /// Beyond this (at least halfRateDistance), every fourth frame.
  float quarterRateDistance = 40;
  /// How far a figure reaches from its node, in metres: only a figure whose node
  /// is farther than this outside the view counts as out of view.
  float viewRadius = 2;

  bool operator==(const AnimationSettings&) const = default;
  /// Corrects values out of range (negative, not a number, quarter nearer than
  /// half) to usable ones, logging each correction. True when nothing changed.
  bool Validate();
};

/// Plays every live Animator of the world in frame stage 5 (Simulate), in game
/// time: first every animator advances and fires its events, then every animator
/// whose controller asks for it runs its inverse-kinematics pass. At time scale 0
/// nothing advances and no IK pass runs. Animators join in OnEnable and leave in
/// OnDisable; the world owns this module (world.GetModule<AnimationSystem>()).
///
/// Far animators pose their bones (and run their IK pass) only on some frames, by
/// AnimationSettings; their turns are spread over the frames by the order they
/// joined, so the cost of a crowd stays level from frame to frame.
class AnimationSystem final : public Module {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;

  void Simulate(float gameDelta, float realDelta) override;
  /// Live animators.
  int AnimatorCount() const;

  /// Takes `settings` after Validate(); from the next frame on.
  void SetSettings(AnimationSettings settings);
  const AnimationSettings& Settings() const { return settings_; }

 private:
  friend class Animator;
  void Add(Animator& a);
  void Remove(Animator& a);
  void Compact();
  // Every how many frames `a` is posed, seen from the main camera (1: every frame).
  int PoseInterval(const Animator& a) const;

  World& world_;
  AnimationSettings settings_;
  std::vector<Animator*> animators_;  // nullptr where one left during a pass
  bool iterating_ = false;
  bool dirty_ = false;
  unsigned frame_ = 0;     // frames simulated, for the pose turns
  unsigned nextTurn_ = 0;  // handed to each animator as it joins
  // The main camera's position, how much its view magnifies and its view's
  // pyramid, for this frame.
  struct Viewpoint {
    bool present = false;
    Vector3 position;
    float distanceScale = 1;  // tan(fov / 2) / tan(30°): below 1 for a view narrower than 60°
    Vector3 forward, right, up;
    float tanX = 1, tanY = 1;          // tangents of the half view angles across and up
    float reachX = 0, reachY = 0;      // viewRadius, measured the way the side planes' tests measure it
  } view_;
  bool InView(Vector3 p) const;
};

}  // namespace Engine
