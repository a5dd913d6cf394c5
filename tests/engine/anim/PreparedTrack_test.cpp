// The prepared form of a bone track that the animator samples every frame must
// give the keys' slerp bit for bit: poses feed the muzzles, hit zones and the
// seeded match hash, so "close enough" would still change a match.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "anim/CompiledAnimatorController.h"
#include "engine/anim/AnimationClip.h"

using namespace Engine;

namespace {

bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct TrackCase {
  const char* what;
  std::vector<RotationKey> keys;
};

TEST(PreparedTrack, SamplesEqualTheKeysSlerpBitForBit) {
  const Quaternion turned = Quaternion::Euler(10, 170, -35);
  const Quaternion opposite{-turned.x, -turned.y, -turned.z, -turned.w};
  const std::vector<TrackCase> cases = {
      {"no keys", {}},
      {"one key", {{0.3f, Quaternion::Euler(20, 0, 0)}}},
      {"a stride of wide swings", {{0, Quaternion::Euler(-40, 0, 0)},
                                   {0.25f, Quaternion::Euler(5, 0, 0)},
                                   {0.5f, Quaternion::Euler(40, 3, 0)},
                                   {1, Quaternion::Euler(-40, 0, 0)}}},
      // Close enough that the slerp falls back to its nlerp.
      {"keys a fraction of a degree apart", {{0, Quaternion::Euler(0, 10, 0)}, {1, Quaternion::Euler(0, 10.5f, 0)}}},
      {"a held pose", {{0, turned}, {2, turned}}},
      // The same rotation written with the other sign takes the short way round.
      {"the second key on the far side", {{0, Quaternion::Euler(0, 20, 0)}, {1, opposite}}},
      {"two keys at one time", {{0, Quaternion::Identity()}, {0.5f, turned}, {0.5f, Quaternion::Euler(0, -90, 0)},
                                {1, Quaternion::Identity()}}},
      // Written straight into the track rather than through Key(), which sorts.
      {"keys out of time order", {{0, Quaternion::Identity()}, {0.8f, turned}, {0.3f, Quaternion::Euler(30, 0, 0)},
                                  {1, Quaternion::Identity()}}},
  };
  for (const TrackCase& c : cases) {
    BoneTrack track;
    track.keys = c.keys;
    const CompiledAnimatorController::PreparedTrack prepared(track);
    for (int i = -10; i <= 110; ++i) {
      const float t = static_cast<float>(i) * 0.01f + 0.0003f * static_cast<float>(i % 7);
      ASSERT_TRUE(SameBits(prepared.Sample(t), track.Sample(t))) << c.what << " at " << t << " s";
    }
    for (const RotationKey& k : c.keys)
      ASSERT_TRUE(SameBits(prepared.Sample(k.time), track.Sample(k.time))) << c.what << " on its key at " << k.time;
  }
}

// A time that is not a number (a clip of zero length divided into) must not read
// past a one-key track: it takes the first key.
TEST(PreparedTrack, ATimeThatIsNotANumberTakesTheFirstKey) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (size_t count : {1u, 2u}) {
    BoneTrack track;
    for (size_t i = 0; i < count; ++i) {
      track.keys.push_back({static_cast<float>(i), Quaternion::Euler(10.0f * static_cast<float>(i + 1), 0, 0)});
      track.offsets.push_back({static_cast<float>(i), {static_cast<float>(i + 1), 0, 0}});
    }
    EXPECT_TRUE(SameBits(track.Sample(nan), track.keys.front().rotation)) << count << " keys";
    EXPECT_EQ(track.SampleOffset(nan).x, 1.0f) << count << " keys";
    EXPECT_TRUE(SameBits(CompiledAnimatorController::PreparedTrack(track).Sample(nan), track.keys.front().rotation))
        << count << " keys";
  }
}

}  // namespace
