// The debug overlay: off it costs nothing (no behaviour, no module, no clock
// reads, no allocation per frame); shown in a window it writes each enemy's
// state name above it; its text lists the enemies' states and a picked
// object's fields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "game/debug/DebugOverlay.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/PlayerRig.h"
#include "support/AllocationCounter.h"
#include "support/ScratchPreferences.h"
#include "support/TestDisplay.h"

using namespace Engine;
using namespace Brakka;
using Brakka::Debug::DebugOverlay;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ScratchPreferences : public TestSupport::ScratchPreferences {
 public:
  ScratchPreferences() : TestSupport::ScratchPreferences("debug-overlay") {}
};

// The modules that get a call each frame, as the profile counts them.
size_t ModulesAtWork(World& world) {
  const bool was = world.Profiling();
  world.SetProfiling(true);
  world.Step(kFrame);
  world.SetProfiling(was);
  return world.LastFrameProfile().modules.size();
}

TEST(DebugOverlay, OffItCostsNothingAndShownItMeasuresTheFrame) {
  World world;
  Node& box = world.ActiveScene().CreateNode("Crate");
  box.AddComponent<BoxCollider>();
  InputSystem& input = world.GetModule<InputSystem>();
  world.RunFrames(10, kFrame);

  const size_t modules = ModulesAtWork(world);
  const int behaviours = world.BehaviourCount();
  ASSERT_FALSE(world.Profiling());
  EXPECT_EQ(DebugOverlay::Find(world), nullptr) << "nothing exists before it is first shown";

  DebugOverlay::Show(world);
  EXPECT_TRUE(DebugOverlay::IsShown(world));
  EXPECT_TRUE(world.Profiling()) << "the panel shows the profile, so it is measured while shown";
  world.RunFrames(2, kFrame);
  EXPECT_GT(world.LastFrameProfile().total, 0.0);
  EXPECT_EQ(world.BehaviourCount(), behaviours + 1);

  EXPECT_FALSE(DebugOverlay::Toggle(world));
  EXPECT_FALSE(world.Profiling()) << "hidden, the frame reads no clock for the profile";
  world.RunFrames(1, kFrame);
  EXPECT_EQ(world.LastFrameProfile().total, 0.0);
  EXPECT_EQ(world.BehaviourCount(), behaviours) << "a hidden overlay gets no frame calls";
  EXPECT_EQ(ModulesAtWork(world), modules) << "it never was a module";

  // What is left per frame is the program's look at the toggle key.
  TestSupport::AllocationCounter allocations;
  for (int i = 0; i < 60; ++i) {
    world.Step(kFrame);
    if (input.KeyPressed(DebugOverlay::ToggleKey)) DebugOverlay::Toggle(world);
  }
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_FALSE(DebugOverlay::IsShown(world));
}

// A soldier patrolling 8 m in front of a camera, and the player far behind it.
class OverlayScene : public ::testing::Test {
 protected:
  void Build(World& world) {
    Scene& scene = world.ActiveScene();
    BuildTestFloor(scene, 80);
    PlayerRigOptions p;
    p.position = {0, 0, -30};
    p.withCamera = false;
    BuildPlayerRig(scene, p);
    SoldierRigOptions s;
    s.position = {0, 0, 8};
    s.waypoints = {{-3, 0, 8}, {3, 0, 8}};
    soldier = BuildSoldierRig(scene, s).soldier;
    Node& eye = scene.CreateNode("Main Camera");
    eye.SetPosition({0, 1.7f, 0});
    eye.AddComponent<Camera>();
    ASSERT_TRUE(world.GetModule<NavMesh>().Build(scene));
  }
  ScratchPreferences prefs;
  EnemyBehaviour* soldier = nullptr;
};

TEST_F(OverlayScene, TheTextNamesEachEnemysStateAndAPickedObjectsFields) {
  World world;
  Build(world);
  ASSERT_NE(soldier, nullptr);
  DebugOverlay& overlay = DebugOverlay::Show(world);
  world.RunFrames(5, kFrame);
  const std::string state = soldier->CurrentStateName();
  ASSERT_NE(state, "None");
  const std::string text = overlay.Text();
  EXPECT_NE(text.find("enemy \"" + soldier->GetNode().name + "\" EnemyBehaviour state " + state + " hp 100"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("player noise "), std::string::npos) << text;
  EXPECT_NE(text.find("profile ms: platform "), std::string::npos) << text;

  // Headless the camera sees the 1280 x 720 screen; its centre looks at the soldier.
  Node* picked = overlay.PickAt({640, 360 - 40});
  ASSERT_NE(picked, nullptr) << "the soldier's body stands in front of the camera";
  const std::string withPick = overlay.Text();
  EXPECT_NE(withPick.find("picked \"" + picked->name + "\""), std::string::npos) << withPick;
  EXPECT_NE(withPick.find("    EnemyBehaviour: VisionSettings.fov=80 "), std::string::npos)
      << "its components are listed with their fields: " << withPick;

  // A click picks while the cursor is free; with it locked the click is the game's.
  ScriptedInput mouse;
  InputSystem& input = world.GetModule<InputSystem>();
  input.SetSource(&mouse);
  const uint64_t next = world.Time().frameCount + 1;
  input.LockCursor();
  mouse.At(next).MouseDown();
  mouse.At(next + 1).MouseUp();
  overlay.picked = {};
  world.RunFrames(2, kFrame);
  EXPECT_EQ(overlay.picked.Get(), nullptr);
  input.UnlockCursor();
  mouse.At(next + 2).MouseTo({640, 360 - 40}).MouseDown();
  world.RunFrames(1, kFrame);
  EXPECT_EQ(overlay.picked.Get(), picked);
  input.SetSource(nullptr);
}

TEST_F(OverlayScene, DrawnInAWindowItWritesTheStateNameAboveTheEnemy) {
  std::string why;
  if (!TestSupport::TestDisplay::Ensure(why)) GTEST_SKIP() << why;
  WindowSettings settings;
  settings.width = 640;
  settings.height = 360;
  settings.vsync = false;
  WindowOpenResult opened = Window::Open(settings);
  if (!opened) GTEST_SKIP() << "no window: " << opened.error;
  TestSupport::TestDisplay::KeepGlDriverLoaded();
  auto world = std::make_unique<World>();
  Renderer& renderer = world->GetModule<Renderer>();
  {
    LogCapture quiet;
    ASSERT_TRUE(renderer.DrawInto(opened.window.get()));
  }
  Build(*world);
  DebugOverlay::Show(*world);
  world->RunFrames(5, kFrame);

  // The label: the state's name in the state's colour, centred over the point above the soldier.
  const std::string state = soldier->CurrentStateName();
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Vector3 at = camera->WorldToScreenPoint(DebugOverlay::LabelPoint(*soldier));
  ASSERT_GT(at.z, 0);
  const Vector2 size = renderer.MeasureText(state, DebugOverlay::LabelStyle());
  const ScreenRect label{at.x - size.x / 2 - 2, at.y - 2, size.x + 4, size.y + 4};
  const Color c = DebugOverlay::StateColor(state.c_str());
  const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  int glyphVertices = 0;
  for (const OverlayVertex& v : renderer.Overlay().Vertices())
    if (label.Contains({v.x, v.y}) && std::abs(v.r - byte(c.r)) <= 1 && std::abs(v.g - byte(c.g)) <= 1 &&
        std::abs(v.b - byte(c.b)) <= 1)
      ++glyphVertices;
  EXPECT_EQ(glyphVertices, 6 * static_cast<int>(state.size()))
      << "two triangles per letter of '" << state << "' over the soldier at " << at.x << ", " << at.y;

  world.reset();  // before the window it draws into
}

}  // namespace
