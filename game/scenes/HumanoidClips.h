#pragma once
// The figures' animation clips, keyed in code on the HumanoidFigure skeleton
// (rotations relative to the rest pose, in degrees about the bone's axes: +X
// tilts forward-down, so a leg swings forward on -X and a knee bends on +X).
// Each is built once and shared. Lengths are 1 s unless named otherwise; the
// states playing them stretch them to their own lengths.
#include <memory>

namespace Engine {
struct AnimationClip;
}

namespace Brakka::HumanoidClips {

using Clip = std::shared_ptr<const Engine::AnimationClip>;

// Legs and hips, for every figure.
Clip Idle();
Clip Walk();
Clip Run();
Clip StrafeLeft();
Clip StrafeRight();
Clip Crouch();
Clip JumpStart();
Clip InAir();
Clip Land();
/// Knees give, then the body falls on its back (the hips drop to the ground).
Clip DeathBackward();
/// Sags to the knees and falls on its face.
Clip DeathForward();

// The player's upper body, from arms holding a gun at the chest.
Clip Aim();
/// The arms hang by the sides.
Clip Unarmed();
/// The gun dips to the hip and comes back up.
Clip ChangeWeapon();
/// The left hand leaves the grip for the belt and comes back; the gun tips up.
Clip Reload();
/// The right arm cocked back beside the head. The hand stays below 1.9 m: a grenade
/// that goes off in it must still count as at the holder's feet.
Clip StandGrenade();
/// From raised behind to the swing forward (the release at 0.44 of the clip) and down.
Clip ThrowGrenade();

// The zombie, from arms reaching forward.
Clip ZombieIdle();
Clip ZombieWalk();
Clip ZombieRun();
/// Arms up, the blow down at half the clip, then back.
Clip ZombieStrike();

}  // namespace Brakka::HumanoidClips
