#pragma once
// Builds the player character for a scene: the "Player" node (layer and tag
// "Player") with its CharacterController, Animator (the player's controller),
// AudioSource with short generated clips, the humanoid skeleton and skinned body
// (HumanoidFigure, arms resting round the gun; the left hand reaches the gun's
// fore-grip by two-bone IK), a "LookAt" point, the weapon objects under the right hand
// (each a PlayerWeapon with muzzle, fore-grip and scope-camera markers, and a
// WeaponPickUp whose trigger is off while carried), and the third-person camera
// rig following the player; the vehicle ability, the grenade template (inactive,
// with its blast effect and sound), the hand's grenade position and the
// predicted arc's line. The floor is not part of it: BuildTestFloor makes one.
// Used by the location scenes, the tests and the benchmarks.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/camera/TPSCameraRig.h"
#include "game/scenes/PlayerAnimatorController.h"

namespace Engine {
class Animator;
class AudioSource;
class CharacterController;
class LineRenderer;
class Node;
class Scene;
}  // namespace Engine

namespace Brakka {

class PlayerBehaviour;
class PlayerGrenade;
class PlayerGrenadeProjectile;
class PlayerVehicleAbility;
class PlayerWeapon;
class TPSCamera;

/// One carried weapon of the rig.
struct PlayerRigWeapon {
  /// Node name and tag (the menu's weapon choice and the slot look-ups use the tag).
  std::string tag;
  int magCapacity = 30;
  int bulletsInMag = 30;
  int bulletsAmount = 90;
  float shootFrequency = 0.14f;
  bool isAimingAvailable = true;
};

struct PlayerRigOptions {
  Engine::Vector3 position;
  /// Degrees about up.
  float yaw = 0;
  /// The carried weapons, in slots 0, 1, ...
  std::vector<PlayerRigWeapon> weapons{{"Rifle"}, {"Pistol", 12, 12, 36, 0.3f}};
  /// Slot of the weapon to start with; -1 starts unarmed.
  int startWeapon = 0;
  /// Builds the third-person camera rig (its "Camera" node is the main camera and
  /// carries the LookAt point). Without it LookAt hangs in front of the player.
  bool withCamera = true;
  /// Where the camera rig puts its pivot and camera.
  TPSCameraRigLayout cameraLayout;
  PlayerAnimatorTiming timing;
  /// Sets the player's fields before it is created, as AddComponent's lambda does.
  std::function<void(PlayerBehaviour&)> configure;
};

/// What BuildPlayerRig made (all owned by the scene).
struct PlayerRig {
  Engine::Node* node = nullptr;
  PlayerBehaviour* player = nullptr;
  Engine::CharacterController* controller = nullptr;
  Engine::Animator* animator = nullptr;
  Engine::AudioSource* audio = nullptr;
  Engine::Node* spine = nullptr;
  Engine::Node* rightHand = nullptr;
  Engine::Node* leftHand = nullptr;
  /// The node of the skinned body (hidden while driving).
  Engine::Node* figure = nullptr;
  Engine::Node* lookAt = nullptr;
  /// The inactive bullet template the weapons fire.
  Engine::Node* bulletTemplate = nullptr;
  /// In slot order.
  std::vector<PlayerWeapon*> weapons;
  /// nullptr without withCamera.
  TPSCamera* camera = nullptr;
  PlayerVehicleAbility* vehicleAbility = nullptr;
  /// The inactive grenade template and its behaviour (a 5 s fuse, 5 m radius).
  Engine::Node* grenadeTemplate = nullptr;
  PlayerGrenade* grenade = nullptr;
  /// Where a taken grenade sits, under the right hand.
  Engine::Node* grenadePosition = nullptr;
  PlayerGrenadeProjectile* grenadeArc = nullptr;
  Engine::LineRenderer* grenadeLine = nullptr;
};

PlayerRig BuildPlayerRig(Engine::Scene& scene, const PlayerRigOptions& options = {});

/// A weapon lying on the ground at `position`, ready to be picked up into `rig`'s
/// right hand (its trigger on, shown at double size by its WeaponPickUpAdditional).
PlayerWeapon& BuildGroundWeapon(Engine::Scene& scene, const PlayerRig& rig, const PlayerRigWeapon& weapon,
                                Engine::Vector3 position);

/// Another weapon carried by `rig`'s player, in slot `slot` (0..13; an occupied or
/// out-of-range slot is logged and left alone, and nullptr returned): a weapon
/// object under the right hand, hidden until it is drawn. For rigs whose player
/// already exists (the loot of a location fills the slots the loot deals in). Not
/// added to rig.weapons, whose index stays the slot of the rig's own weapons.
PlayerWeapon* AddCarriedWeapon(Engine::Scene& scene, PlayerRig& rig, const PlayerRigWeapon& weapon, int slot);

/// A static box floor whose top is at y = `height`, `size` metres square (layer Default).
Engine::Node& BuildTestFloor(Engine::Scene& scene, float size = 200, float height = 0);

}  // namespace Brakka
