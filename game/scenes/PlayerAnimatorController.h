#pragma once
// The player's animator controller (scene data), with the HumanoidClips poses and
// cross-fades between them. Two layers:
//  - base (with the inverse-kinematics pass): "Locomotion" (a blend of idle and
//    walk on Forward), "Run" (while IsRun) and "Crouch" loops; on
//    leaving the ground "JumpStart" (calls StartJumping) -> "InAir"; on touching
//    ground "Land" (calls LandSound, then FinishedJumping at its end); "Died" from
//    any state on the death trigger, final. Moving on the ground out of a vehicle
//    plays "Walk", and "Run" while running; both call PlayFootstepSound at each
//    foot contact. Standing, "Locomotion" blends idle and walk on "Forward".
//  - upper body (chest, neck and arms only, over the legs): "Armed" / "Unarmed"
//    holds; "ChangeWeapon" (StartChangingWeapon at
//    its start, UnequipEvent half-way, FinishChangingWeapon at its end) and
//    "Reload" (FinishedReloading at its end); "StandGrenade", the grenade held
//    ready, then "ThrowGrenade" (GrenadeStartFlying at the release,
//    GrenadeThrown at its end). A change, a reload or a grenade starts only from
//    a hold, so one clip never cuts another short and every clip's events fire.
// Clip timings are in PlayerAnimatorTiming; the parameter names are the player's.
#include <memory>

#include "game/player/PlayerSettings.h"

namespace Engine {
struct AnimatorController;
}

namespace Brakka {

/// Clip lengths in seconds.
struct PlayerAnimatorTiming {
  float jumpStart = 0.3f;
  float land = 0.3f;
  float changeWeapon = 0.5f;
  float reload = 1.5f;
  float death = 1.5f;
  /// The whole throw, and the moment within it the grenade leaves the hand.
  float throwGrenade = 0.8f;
  float grenadeRelease = 0.35f;
  /// One stride of each foot; the foot contacts fall at a quarter and three quarters.
  float walk = 1.0f;
  float run = 0.6f;
};

std::shared_ptr<const Engine::AnimatorController> BuildPlayerAnimatorController(
    const PlayerAnimationParameters& names = {}, const PlayerAnimatorTiming& timing = {});

}  // namespace Brakka
