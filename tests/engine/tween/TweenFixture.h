#pragma once
// A real world stepped frame by frame, with its tween system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace TweenTesting {

class TweenFixture : public ::testing::Test {
 protected:
  Engine::World world;
  Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
  /// What happened, in order, for tests of callback order.
  std::vector<std::string> events;

  /// `n` frames of `dt` real seconds (exact in binary, so times add up exactly).
  void Frames(int n, float dt = 0.125f) { world.RunFrames(n, dt); }
  std::function<void()> Record(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

inline void ExpectNear(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace TweenTesting
