#pragma once
// The soldier's and the zombie's animator controllers (scene data), posing the
// HumanoidFigure skeleton with HumanoidClips and cross-fading between states.
//  - Soldier: floats "Forward" and "Strafe", trigger "Die". "Idle" / "Run" loops
//    on Forward (both showing one blend of stand, walk and run on it),
//    "StrafeLeft" / "StrafeRight" loops on Strafe, "Die" from any
//    state on the trigger, final.
//  - Zombie: bools "Walk", "Run", "Attack", trigger "Death". "Idle", "Walk",
//    "Run" and "Attack" loops; the attack clip calls OnAttack at its blow, once
//    per loop; "Death" from any state on the trigger, final.
#include <memory>

namespace Engine {
struct AnimatorController;
}

namespace Brakka {

/// Clip lengths in seconds.
struct ZombieAnimatorTiming {
  float attack = 1.2f;
  /// Seconds into the attack clip at which the blow lands (OnAttack).
  float blow = 0.6f;
  float death = 2.0f;
};

/// A new controller each call.
std::shared_ptr<const Engine::AnimatorController> BuildSoldierAnimatorController();
std::shared_ptr<const Engine::AnimatorController> BuildZombieAnimatorController(
    const ZombieAnimatorTiming& timing = {});

/// The one controller every soldier (every zombie) of the default timing shares,
/// built on first use. Animators compile their controller once per controller,
/// so a shared one gives the whole crowd one set of prepared tracks: with a
/// controller each, 200 figures read 200 copies of the same keys a frame, and
/// posing them waits on memory.
std::shared_ptr<const Engine::AnimatorController> SharedSoldierAnimatorController();
std::shared_ptr<const Engine::AnimatorController> SharedZombieAnimatorController();

}  // namespace Brakka
