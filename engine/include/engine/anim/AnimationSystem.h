#pragma once
#include <vector>

#include "engine/core/Module.h"

namespace Engine {

class Animator;
class World;

/// Plays every live Animator of the world in frame stage 5 (Simulate), in game
/// time: first every animator advances and fires its events, then every animator
/// whose controller asks for it runs its inverse-kinematics pass. At time scale 0
/// nothing advances and no IK pass runs. Animators join in OnEnable and leave in
/// OnDisable; the world owns this module (world.GetModule<AnimationSystem>()).
class AnimationSystem final : public Module {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;

  void Simulate(float gameDelta, float realDelta) override;
  /// Live animators.
  int AnimatorCount() const;

 private:
  friend class Animator;
  void Add(Animator& a);
  void Remove(Animator& a);
  void Compact();

  std::vector<Animator*> animators_;  // nullptr where one left during a pass
  bool iterating_ = false;
  bool dirty_ = false;
};

}  // namespace Engine
