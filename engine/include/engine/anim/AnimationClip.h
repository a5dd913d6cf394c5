#pragma once
// Keyframed bone rotations that an AnimatorState plays. Clips are plain data built
// in code (scene builders) and shared, read-only, by every controller and animator
// that uses them:
//
//   auto walk = std::make_shared<AnimationClip>();
//   walk->name = "Walk";
//   walk->length = 1.0f;
//   walk->Key("LeftThigh", 0.0f, {-25, 0, 0}).Key("LeftThigh", 0.5f, {25, 0, 0}).Key("LeftThigh", 1.0f, {-25, 0, 0});
//   controller->AddState("Walk", 1.0f, true).Clip(walk);
//
// A key is a rotation relative to the bone's rest pose (its local rotation when the
// animator first posed it): the identity holds the rest pose, so one clip suits
// skeletons whose bones rest differently (arms down, arms round a gun). Bones are
// named as nodes below the animator (the first descendant of that name). A track
// may also move its bone (offset keys from the rest position).
//
// Finish a clip before an animator first plays a controller that uses it: the
// controller's compiled form takes the tracks then and prepares their rotation
// keys for sampling, so keys added or changed later are not seen.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct RotationKey {
  /// Seconds from the start of the clip.
  float time = 0;
  /// Relative to the rest pose.
  Quaternion rotation;
};

struct OffsetKey {
  float time = 0;
  /// Metres added to the bone's rest position, in its parent's space.
  Vector3 offset;
};

/// One bone's keys, sorted by time. Between keys the rotation is slerped; before the
/// first and after the last it holds that key. A looping clip should end on the key
/// it starts with.
struct BoneTrack {
  std::string bone;
  std::vector<RotationKey> keys;
  /// Optional moves of the bone (a falling body's hips); most tracks have none.
  std::vector<OffsetKey> offsets;

  /// The rotation at `time` seconds.
  Quaternion Sample(float time) const;
  /// The offset at `time` seconds (zero without offset keys).
  Vector3 SampleOffset(float time) const;
};

struct AnimationClip {
  std::string name;
  /// Seconds; the state playing it stretches it to the state's length.
  float length = 1;
  std::vector<BoneTrack> tracks;

  /// The track of `bone`, made if missing.
  BoneTrack& Track(const std::string& bone);
  /// The track of `bone`, or nullptr.
  const BoneTrack* FindTrack(const std::string& bone) const;
  /// Adds a key (euler degrees, as Quaternion::Euler), kept in time order.
  AnimationClip& Key(const std::string& bone, float time, Vector3 eulerDegrees);
  AnimationClip& Key(const std::string& bone, float time, Quaternion rotation);
  AnimationClip& Offset(const std::string& bone, float time, Vector3 offset);
};

}  // namespace Engine
