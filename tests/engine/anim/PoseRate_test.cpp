// How often far figures are posed: a figure's bones are turned every frame near
// the main camera, every second frame beyond AnimationSettings::halfRateDistance
// and every fourth beyond quarterRateDistance, while its events keep their frames
// and a posed frame shows exactly what a full rate would show.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public Behaviour {
 public:
  std::vector<double> ticks;
  void Tick() { ticks.push_back(GetWorld().Time().gameTime); }

 protected:
  void OnCreate() override { GetNode().GetComponent<Animator>()->RegisterEvent("Tick", this, &Ticker::Tick); }
};

// Compares bytes, with no tolerance, so even a difference in the last bit counts as another pose.
bool Same(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct PoseRate : testing::Test {
  // Shared by all figures of a test, so two of them differ only in where they stand.
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

  PoseRate() {
    // The bone turns all the time, so every pose differs from the one before.
    auto clip = std::make_shared<AnimationClip>();
    // Neighbouring keys are 170 degrees apart, under the 180 where the short way round would flip.
    // With only 0 and 340, the bone would turn back by 20 degrees instead.
    clip->Key("Bone", 0, Vector3(0, 0, 0)).Key("Bone", 0.5f, Vector3(0, 170, 0)).Key("Bone", 1, Vector3(0, 340, 0));
    controller->AddState("Spin", 1, true).Clip(clip).Event(0.3f, "Tick");
  }

  struct Figure {
    Node* bone;
    Ticker* ticker;
  };
  Figure Make(World& world, Vector3 at) {
    Node& body = world.ActiveScene().CreateNode("Body");
    body.SetPosition(at);
    body.AddComponent<Animator>([&](Animator& a) { a.controller = controller; });
    // The name has to match the clip's track for the bone to be turned.
    Node& bone = world.ActiveScene().CreateNode("Bone", &body);
    return {&bone, &body.AddComponent<Ticker>()};
  }
  static void AddCamera(World& world, float fieldOfView) {
    Node& n = world.ActiveScene().CreateNode("Camera");
    n.tag = "MainCamera";
    n.AddComponent<Camera>([&](Camera& c) { c.fieldOfView = fieldOfView; });
  }
};

TEST_F(PoseRate, FarFiguresArePosedLessOftenWithTheSamePosesAndEvents) {
  const struct {
    const char* what;
    // A narrow view makes a far figure large: at 15 degrees, one at 70 looks about as big as one
    // at 16 does at 60 degrees (70 * tan 7.5 / tan 30).
    std::optional<float> fieldOfView;  // none: no camera
    float distance;
    // 24 divides by 2 and by 4, so the count is the same whichever frame of the cycle the window
    // starts on.
    int posedOf24;
  } cases[] = {
      {"near", 60, 10, 24},
      {"beyond the half-rate distance", 60, 30, 12},
      {"beyond the quarter-rate distance", 60, 70, 6},
      {"far, but magnified by a 15-degree scope", 15, 70, 24},
      {"with no camera", std::nullopt, 70, 24},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    World world;
    if (k.fieldOfView) AddCamera(world, *k.fieldOfView);
    const Figure twin = Make(world, {0, 0, 1});  // always near: posed every frame
    const Figure far = Make(world, {0, 0, k.distance});
    world.Step(kFrame);
    ASSERT_TRUE(Same(far.bone->LocalRotation(), twin.bone->LocalRotation())) << "the first frame is always posed";
    int posed = 0;
    for (int i = 0; i < 24; ++i) {
      const Quaternion before = far.bone->LocalRotation();
      world.Step(kFrame);
      // The bone turns by over 5 degrees a frame, so an unchanged rotation means that the figure
      // was not posed.
      if (Same(far.bone->LocalRotation(), before)) continue;
      ++posed;
      EXPECT_TRUE(Same(far.bone->LocalRotation(), twin.bone->LocalRotation())) << "frame " << i;
    }
    EXPECT_EQ(posed, k.posedOf24);
    EXPECT_EQ(far.ticker->ticks, twin.ticker->ticks) << "events fire on the same frames";
    // The 25 steps cover about 0.417 s, past the event at 0.3 s. This keeps the comparison above
    // from passing on two empty lists.
    EXPECT_FALSE(far.ticker->ticks.empty());
  }
}

TEST_F(PoseRate, SettingsOutOfRangeAreCorrectedWithAWarning) {
  LogCapture log;
  AnimationSettings s;
  s.halfRateDistance = -5;
  s.quarterRateDistance = 0;
  // Validate repairs the values in place and returns false when it had to. A quarter-rate distance
  // of 0 is not below the corrected half-rate distance, so only one warning follows.
  EXPECT_FALSE(s.Validate());
  EXPECT_EQ(s.halfRateDistance, 0);
  EXPECT_EQ(s.quarterRateDistance, 0);
  EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "AnimationSettings: halfRateDistance -5"), 1);

  AnimationSettings t;
  t.halfRateDistance = 30;
  t.quarterRateDistance = 10;
  World world;
  // SetSettings applies the correction as well: 10 is raised to 30, seen by reading the settings
  // back from the module.
  world.GetModule<AnimationSystem>().SetSettings(t);
  EXPECT_EQ(world.GetModule<AnimationSystem>().Settings().quarterRateDistance, 30)
      << "the quarter rate never starts nearer than the half rate";
}

}  // namespace
