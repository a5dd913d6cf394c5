// The people of the game drawn for real (under Xvfb when there is no display):
// a soldier reads as a standing figure where the camera looks, falls as its death
// clip plays, and a crowd of animated figures draws without allocating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/PngImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/scenes/EnemyAnimatorControllers.h"
#include "game/scenes/EnemyRigs.h"
#include "game/scenes/HumanoidFigure.h"
#include "game/scenes/PlayerRig.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"
#include "support/DrawingTest.h"

using namespace Engine;
using namespace Brakka;

namespace {

// Serves both as the camera's background and as the colour that Find skips, so the two cannot
// drift apart. Anything drawn close to this blue would be missing from a silhouette.
const Color kSky{0.35f, 0.55f, 0.85f};

// The bounds start inside out, so the first pixel sets all four. With no pixels, Width and Height
// are hugely negative, so the tests assert a pixel count before they use the sizes. Both edges are
// included: rows 80 to 159 make a height of 80.
struct Silhouette {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The pixels that are not sky, in image rows from the top.
Silhouette Find(const RgbaImage& image) {
  Silhouette s;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = image.PixelAt(x, y);
      // The three channel differences are summed, which leaves room for rounding in the stored
      // image while still keeping shaded parts of a figure.
      if (std::fabs(c.r - kSky.r) + std::fabs(c.g - kSky.g) + std::fabs(c.b - kSky.b) < 0.06f) continue;
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
      ++s.pixels;
    }
  return s;
}

struct Figures : TestSupport::DrawingTest {
  TestSupport::TempDir dir{"figures"};

  void SetUp() override {
    DrawingTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so without this check
    // the code below would go on to use a world that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    Scene& scene = world->ActiveScene();
    Node& cam = scene.CreateNode("Main Camera");
    cam.tag = "MainCamera";
    // The camera looks level along +Z from 1 m up, so the middle row of the image is the eye line:
    // feet on the ground fall below it and a standing head above it.
    cam.SetPosition({0, 1, -5});
    cam.AddComponent<Camera>([](Camera& c) { c.backgroundColor = kSky; });
    Node& sun = scene.CreateNode("Sun");
    sun.SetEulerAngles({50, 20, 0});
    sun.AddComponent<DirectionalLight>();
  }

  // A soldier figure at `at`, facing the camera, with the soldier's animator.
  Node& Soldier(Vector3 at, int look = 0) {
    Node& n = world->ActiveScene().CreateNode("Soldier");
    n.SetPosition(at);
    n.SetEulerAngles({0, 180, 0});
    n.AddComponent<Animator>([](Animator& a) { a.controller = BuildSoldierAnimatorController(); });
    HumanoidOptions o;
    o.arms = HumanoidArms::HoldingGun;
    o.look = SoldierLook(look);
    BuildHumanoid(n, o);
    return n;
  }

  // Goes through a real PNG file, kept in the folder named by the environment variable or, when
  // that is unset or empty, in the temporary one. A failed write or read is recorded but does not
  // end the test.
  RgbaImage Shoot(const char* name) {
    const char* keep = std::getenv("BRAKKA_RENDER_SHOTS");
    const std::string path = ((keep && *keep) ? std::filesystem::path(keep) : dir.Path()) / name;
    LogCapture quiet;
    EXPECT_TRUE(renderer->Screenshot(path));
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    return image;
  }
};

TEST_F(Figures, ASoldierStandsWhereTheCameraLooksAndFallsWhenItsDeathClipPlays) {
  Node& soldier = Soldier({0, 0, 0});
  world->Step(1.0f / 60);
  const Silhouette standing = Find(Shoot("standing.png"));
  ASSERT_GT(standing.pixels, 500) << "something is drawn";
  // 1.9 m tall at 5 m, where the 60 degree view spans 5.8 m: about 80 of the 240 rows.
  EXPECT_NEAR(standing.Height(), 80, 10);
  EXPECT_GT(standing.Height(), standing.Width() * 2) << "upright: much taller than wide";
  const int middle = (standing.left + standing.right) / 2;
  EXPECT_NEAR(middle, kWidth / 2, 20) << "where the camera looks";
  // Rows count downwards, so a larger number is lower. Feet 1 m under the eye line are about 42 of
  // the 240 rows below the middle, and a head 0.9 m over it about 37 above, so both limits leave
  // slack.
  EXPECT_GT(standing.bottom, kHeight / 2 + 30) << "feet below the eye line";
  EXPECT_LT(standing.top, kHeight / 2 - 20) << "head above it";
  EXPECT_EQ(renderer->LastFrameStats().skinnedMeshes, 1);

  soldier.GetComponent<Animator>()->SetTrigger("Die");
  // Two seconds of frames give the death clip time to bring the body down.
  for (int i = 0; i < 120; ++i) world->Step(1.0f / 60);
  const Silhouette fallen = Find(Shoot("fallen.png"));
  ASSERT_GT(fallen.pixels, 200);
  EXPECT_LT(fallen.Height(), standing.Height() / 2) << "lying down";
  EXPECT_GT(fallen.top, kHeight / 2) << "all of it below the eye line, on the ground";
}

TEST_F(Figures, AKilledSoldierWithTheRagdollSwitchFallsAsABodyOnTheFloor) {
  Scene& scene = world->ActiveScene();
  BuildTestFloor(scene, 40);
  SoldierRigOptions o;
  o.yaw = 90;  // side-on to the camera
  o.configure = [](EnemyBehaviour& e) { e.DeathSettings.IsRagdolled = true; };
  LogCapture quiet;  // no player to look for
  SoldierRig s = BuildSoldierRig(scene, o);
  world->RunFrames(5);
  const Silhouette standing = Find(Shoot("ragdoll-standing.png"));
  s.soldier->OnGrenadeHit(nullptr);
  // The fall comes from physics here, not a clip, so it gets three seconds to settle. The eye line
  // check below is also 5 rows looser than for the clip.
  world->RunFrames(180);
  const Silhouette fallen = Find(Shoot("ragdoll-fallen.png"));
  ASSERT_GT(fallen.pixels, 200) << "still drawn: the body follows its bones";
  EXPECT_LT(fallen.Height(), standing.Height() / 2) << "lying down";
  EXPECT_GT(fallen.top, kHeight / 2 - 5) << "on the ground, below the eye line";
}

TEST_F(Figures, ACrowdOfAnimatedFiguresDrawsOneCallEachWithoutAllocating) {
  for (int i = 0; i < 12; ++i) {
    // Places the figures in rows of four, 1.2 m apart and 2 m deep: i = 7 is column 3 of row 1, at
    // (1.8, 0, 3). The index also picks the look, and the differing Forward values keep the
    // animators from all blending alike.
    Node& s = Soldier({static_cast<float>(i % 4) * 1.2f - 1.8f, 0, static_cast<float>(i / 4) * 2.0f + 1}, i);
    s.GetComponent<Animator>()->SetFloat("Forward", 0.3f + 0.05f * static_cast<float>(i));
  }
  world->RunFrames(30);  // every mesh uploaded, every animator bound
  // Starts only after the warm-up, so one-time uploads and binding are not counted.
  TestSupport::AllocationCounter counter;
  world->RunFrames(20);
  EXPECT_EQ(counter.Count(), 0u);
  // Shows that the count of zero was reached with all twelve figures drawn, not because nothing
  // was rendered.
  EXPECT_EQ(renderer->LastFrameStats().skinnedMeshes, 12);
}

}  // namespace
