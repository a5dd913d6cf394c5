#pragma once
// A person built in code: a skeleton of 17 bone nodes below a character's root and
// a low-poly skinned body over it (tapered eight-sided limbs, a box pelvis and
// chest, a head), weighted smoothly across each joint so elbows and knees bend
// instead of breaking. The bones' rest rotations are all the identity, so clips
// (HumanoidClips) read the same on every figure; only the arms' rest differs:
// hanging, holding a gun at the chest (the player, the soldiers), or reaching out
// (the zombie). Meshes are shared between figures of the same look and arms.
//
// Names of the bones, parents first: Hips, Spine, Chest, Neck, HeadBone (not "Head",
// the name of an enemy's head hit zone),
// LeftUpperArm, LeftForearm, LeftHand, RightUpperArm, RightForearm, RightHand,
// LeftThigh, LeftShin, LeftFoot, RightThigh, RightShin, RightFoot.
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Node;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Brakka {

enum class HumanoidBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftForearm,
  LeftHand,
  RightUpperArm,
  RightForearm,
  RightHand,
  LeftThigh,
  LeftShin,
  LeftFoot,
  RightThigh,
  RightShin,
  RightFoot,
};
inline constexpr int kHumanoidBoneCount = 17;
const char* HumanoidBoneName(HumanoidBone b);

/// Colours and gear of a figure.
struct HumanoidLook {
  Engine::Color skin{0.85f, 0.66f, 0.52f};
  Engine::Color hair{0.2f, 0.14f, 0.1f};
  Engine::Color shirt{0.3f, 0.4f, 0.6f};
  Engine::Color trousers{0.2f, 0.22f, 0.28f};
  Engine::Color boots{0.12f, 0.1f, 0.09f};
  Engine::Color gear{0.25f, 0.27f, 0.2f};  // helmet, vest, pack
  bool helmet = false;
  bool vest = false;
  bool backpack = false;
  /// Body width relative to the default build.
  float build = 1;
};

/// How the arms rest (the bind pose and the pose clips start from).
enum class HumanoidArms { Hanging, HoldingGun, Reaching };

struct HumanoidOptions {
  /// Metres from the soles to the top of the head.
  float height = 1.9f;
  HumanoidArms arms = HumanoidArms::Hanging;
  HumanoidLook look;
};

/// What BuildHumanoid made (all owned by the scene).
struct Humanoid {
  std::array<Engine::Node*, kHumanoidBoneCount> bones{};
  /// The node carrying the SkinnedMeshRenderer (hide it to hide the body).
  Engine::Node* figure = nullptr;
  Engine::SkinnedMeshRenderer* renderer = nullptr;
  Engine::Node* Bone(HumanoidBone b) const { return bones[static_cast<size_t>(b)]; }
};

/// Where the hands of a gun-holding figure rest, in the Spine bone's space: the
/// gun hangs from the right hand, the left hand holds its fore-grip.
struct HumanoidGunHold {
  static constexpr Engine::Vector3 kRightHand{0.12f, 0.1f, 0.2f};
  static constexpr Engine::Vector3 kLeftHand{0.12f, 0.05f, 0.45f};
};

/// Where a bone's joint rests in the character's space for a figure 1.9 m tall
/// with the given arms (clips aim limbs from these).
Engine::Vector3 HumanoidRestJoint(HumanoidBone bone, HumanoidArms arms);

/// The skeleton below `character` (its root at the soles) and the skinned body.
Humanoid BuildHumanoid(Engine::Node& character, const HumanoidOptions& options = {});

/// The player's look and a few soldier and zombie looks (index wraps).
HumanoidLook PlayerLook();
HumanoidLook SoldierLook(int index);
HumanoidLook ZombieLook(int index);

}  // namespace Brakka
