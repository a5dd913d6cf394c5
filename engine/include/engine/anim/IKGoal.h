#pragma once

namespace Engine {

/// The limbs an animator's inverse-kinematics pass can pull toward a goal. Each
/// names a bone node below the animator (see Animator::leftHandBone and the rest).
enum class IKGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

inline constexpr int IKGoalCount = 4;

inline const char* IKGoalName(IKGoal g) {
  switch (g) {
    case IKGoal::LeftHand: return "LeftHand";
    case IKGoal::RightHand: return "RightHand";
    case IKGoal::LeftFoot: return "LeftFoot";
    case IKGoal::RightFoot: return "RightFoot";
  }
  return "?";
}

}  // namespace Engine
