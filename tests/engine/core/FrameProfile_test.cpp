#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {

// Enough work in a frame that a clock read around it cannot come out as zero.
class Busy : public Engine::Behaviour {
 public:
  volatile double sink = 0;
  void OnFrame() override {
    for (int i = 0; i < 20000; ++i) sink = sink + i * 0.5;
  }
};

TEST(FrameProfile, MeasuresOnlyWhileSwitchedOnAndCostsNoClockWhenOff) {
  Engine::World world;
  world.ActiveScene().CreateNode("Busy").AddComponent<Busy>();

  world.Step(1.0f / 60);
  EXPECT_FALSE(world.Profiling());
  EXPECT_EQ(world.LastFrameProfile().total, 0);
  EXPECT_EQ(world.LastFrameProfile().gameplay, 0);

  world.SetProfiling(true);
  world.Step(1.0f / 60);
  const Engine::FrameProfile& on = world.LastFrameProfile();
  EXPECT_GT(on.gameplay, 0);
  EXPECT_GE(on.total, on.gameplay);
}

}  // namespace
