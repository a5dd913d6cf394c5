#pragma once
// The editor-tuned records of the player character. Plain values with defaults;
// PlayerBehaviour holds one of each and corrects them in its Validate().
// Distances are metres, speeds metres per second, times game seconds, angles degrees.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Node;
}  // namespace Engine

namespace Brakka {

class PlayerWeapon;

/// Speeds of the scripted movement.
struct PlayerMovementSettings {
  /// Horizontal speed while not grounded, in every direction.
  float AirSpeed = 5;
  /// Upward speed while a jump is active.
  float JumpSpeed = 8;
  /// Seconds for which the upward speed is applied.
  float JumpTime = 0.25f;
  /// The animation moves the character instead of the scripted ground movement.
  /// Copied to the animator at creation.
  bool ApplyRootMotion = false;
  float ForwardSpeed = 4;
  /// Sideways speed, walking or sprinting.
  float StrafeSpeed = 4;
  /// Forward/backward speed while sprinting.
  float SprintSpeed = 7;
  float CrouchForwardSpeed = 2.5f;
  float CrouchStrafeSpeed = 2.5f;

  /// Raises every speed and time below zero to zero.
  void Validate();
};

/// The capsule while crouched (the standing one is the controller's own, captured at creation).
struct PlayerCrouchSettings {
  float CharacterHeightCrouching = 1.2f;
  /// In the player node's local space.
  Engine::Vector3 CharacterCenterCrouching{0, 0.6f, 0};

  /// Height into 0..standingHeight, centre not below the feet.
  void Validate(float standingHeight);
};

/// The upper body's look-at set-up.
struct PlayerSettingsIK {
  /// A point in front of the camera that the upper body faces; also the aim point
  /// when nothing is under the crosshair.
  Engine::Ref<Engine::Node> LookAt;
  /// The spine bone turned after the animation of each frame.
  Engine::Ref<Engine::Node> Spine;
  /// Extra Euler rotation of the spine, about its own axes, when not aiming.
  Engine::Vector3 SpineRotation;
};

/// The one audio source of the player and its clips.
struct PlayerSounds {
  Engine::Ref<Engine::AudioSource> AudioSource;
  std::shared_ptr<const Engine::AudioClip> JumpSound, LandSound, ZoomInSound, ZoomOutSound, ChangeWeaponSound,
      HitSound;

  /// Plays `clip` from the start on AudioSource, cutting off the player sound that
  /// was playing. An unset clip (or source) is logged as an error and plays nothing.
  void PlaySound(const std::shared_ptr<const Engine::AudioClip>& clip) const;
};

/// Names of the animator parameters the player writes.
struct PlayerAnimationParameters {
  std::string verticalMovementFloat = "Forward";
  std::string horizontalMovementFloat = "Strafe";
  std::string runBool = "IsRun";
  /// 0 armed, -1 unarmed.
  std::string weaponInt = "WeaponMode";
  std::string changeWeaponTrigger = "ChangeWeapon";
  /// The weapon-raised pose (not the aiming flag).
  std::string aimingBool = "IsAiming";
  std::string reloadTrigger = "Reload";
  std::string jumpBool = "IsJumping";
  std::string groundedBool = "IsGrounded";
  std::string crouchBool = "IsCrouch";
  std::string standGrenadeTrigger = "StandGrenade";
  std::string standThrowGrenadeTrigger = "ThrowGrenade";
  std::string vehicleBool = "InVehicle";
  std::string dieTrigger = "Died";
};

/// The hand grenade's set-up (all editor-set).
struct PlayerGrenadeSettings {
  /// The inactive grenade template (a node with an AbstractGrenade and a
  /// Rigidbody); unset, the player cannot throw.
  Engine::Ref<Engine::Node> GrenadePrefab;
  /// Where the grenade sits in the hand; also the start of the predicted arc.
  Engine::Ref<Engine::Node> GrenadePosition;
  /// The bone the held grenade hangs from.
  Engine::Ref<Engine::Node> GrenadeArmParent;
};

/// The weapon slots. A slot's index is the weapon's identity in swap and drop
/// requests, loot and the HUD; an empty Ref is an empty slot.
struct PlayerWeaponSettings {
  static constexpr int SlotCount = 14;

  /// What the crosshair ray can hit. By default everything that casts see except
  /// the player's own capsule.
  Engine::LayerMask shootingLayers =
      Engine::Layers::DefaultQueryMask() & ~Engine::LayerMask::Of(Engine::Layers::Player);
  /// Set in a scene: the weapon to start with. At run time: the weapon in hand, or empty.
  Engine::Ref<PlayerWeapon> CurrentWeapon;
  std::array<Engine::Ref<PlayerWeapon>, SlotCount> AllWeapons;
};

}  // namespace Brakka
