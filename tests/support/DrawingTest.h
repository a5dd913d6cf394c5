#pragma once
// The fixture of the tests that draw a world: a kWidth x kHeight window on the
// test display (the test is skipped without one) and a world whose renderer draws
// into it. A fixture's own SetUp calls DrawingTest::SetUp first and returns when
// IsSkipped() or HasFatalFailure().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "support/TestWindow.h"

namespace TestSupport {

class DrawingTest : public testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;
  std::unique_ptr<Engine::Window> window;  // outlives the world, as in the program
  std::unique_ptr<Engine::World> world;
  Engine::Renderer* renderer = nullptr;

  void SetUp() override {
    std::string why;
    window = OpenTestWindow(kWidth, kHeight, why);
    if (!window) GTEST_SKIP() << why;
    world = std::make_unique<Engine::World>();
    renderer = &world->GetModule<Engine::Renderer>();
    Engine::LogCapture quiet;
    ASSERT_TRUE(renderer->DrawInto(window.get()));
  }
};

}  // namespace TestSupport
