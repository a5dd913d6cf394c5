/*
 * Stores rotation and offset keys per named bone and reads them back at a given time. Key and
 * Offset find or add the bone's track, insert in time order and return the clip so that calls can
 * be chained. Both sampling methods rely on that order: they hold the end keys outside the keyed
 * range and blend two neighbours inside it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

Quaternion BoneTrack::Sample(float time) const {
  if (keys.empty()) return Quaternion::Identity();
  // Written as "not after" so that a NaN time takes the first key, not keys[1].
  if (!(time > keys.front().time) || keys.size() == 1) return keys.front().rotation;
  if (time >= keys.back().time) return keys.back().rotation;
  // Clips have a handful of keys a bone: a scan beats a search.
  size_t i = 1;
  while (i + 1 < keys.size() && keys[i].time < time) ++i;
  const RotationKey& a = keys[i - 1];
  const RotationKey& b = keys[i];
  const float span = b.time - a.time;
  // Keys at 1 s and 3 s sampled at 1.5 s give 0.25. In sorted keys span is positive here; the
  // other branch only matters for keys out of order.
  const float t = span > 0 ? (time - a.time) / span : 1.0f;
  return Quaternion::Slerp(a.rotation, b.rotation, t);
}

Vector3 BoneTrack::SampleOffset(float time) const {
  if (offsets.empty()) return {};
  if (!(time > offsets.front().time) || offsets.size() == 1) return offsets.front().offset;
  if (time >= offsets.back().time) return offsets.back().offset;
  size_t i = 1;
  while (i + 1 < offsets.size() && offsets[i].time < time) ++i;
  const OffsetKey& a = offsets[i - 1];
  const OffsetKey& b = offsets[i];
  const float span = b.time - a.time;
  return Vector3::Lerp(a.offset, b.offset, span > 0 ? (time - a.time) / span : 1.0f);
}

BoneTrack& AnimationClip::Track(const std::string& bone) {
  for (BoneTrack& t : tracks)
    if (t.bone == bone) return t;
  BoneTrack& t = tracks.emplace_back();
  t.bone = bone;
  return t;
}

const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const {
  for (const BoneTrack& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

AnimationClip& AnimationClip::Key(const std::string& bone, float time, Vector3 euler) {
  return Key(bone, time, Quaternion::Euler(euler));
}

AnimationClip& AnimationClip::Key(const std::string& bone, float time, Quaternion rotation) {
  BoneTrack& t = Track(bone);
  // A key at a time already used goes after the earlier one. Two keys at 1 s thus make a jump:
  // blending runs up to the first and goes on from the second.
  auto at =
      std::upper_bound(t.keys.begin(), t.keys.end(), time, [](float v, const RotationKey& k) { return v < k.time; });
  t.keys.insert(at, RotationKey{time, rotation.Normalized()});
  return *this;
}

}  // namespace Engine

namespace Engine {

AnimationClip& AnimationClip::Offset(const std::string& bone, float time, Vector3 offset) {
  BoneTrack& t = Track(bone);
  auto at = std::upper_bound(t.offsets.begin(), t.offsets.end(), time,
                             [](float v, const OffsetKey& k) { return v < k.time; });
  t.offsets.insert(at, OffsetKey{time, offset});
  return *this;
}

}  // namespace Engine
