// The animator's poses on bone nodes: clips, cross-fades, the 1-D blend, layers
// over layers, the two-bone IK of a limb, and how often far figures are posed (every
// frame near the main camera, every second frame beyond
// AnimationSettings::halfRateDistance and every fourth beyond quarterRateDistance,
// while their events keep their frames and a posed frame shows exactly what a full
// rate would show).
#include <gtest/gtest.h>

#include <cmath>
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

// A clip holding one bone turned `degrees` about up the whole time.
std::shared_ptr<AnimationClip> Hold(const char* bone, float degrees, float length = 1) {
  auto c = std::make_shared<AnimationClip>();
  c->length = length;
  // Two equal keys, at the start and at the end, leave nothing to blend between, so the bone keeps
  // its angle at every time in the clip.
  c->Key(bone, 0, Vector3(0, degrees, 0)).Key(bone, length, Vector3(0, degrees, 0));
  return c;
}

float Yaw(const Node& n) {
  // Maps angles above 180 to negative ones, so 350 reads as -10. A bone a hair below zero then
  // compares as close to 0 and not as nearly 360.
  float y = n.LocalRotation().EulerAngles().y;
  return y > 180 ? y - 360 : y;
}

// Notes the game time at which each "Tick" event arrives. OnCreate uses the node's Animator
// without a check, so the Animator has to be on the node first.
class Ticker : public Behaviour {
 public:
  std::vector<double> ticks;
  void Tick() { ticks.push_back(GetWorld().Time().gameTime); }

 protected:
  void OnCreate() override { GetNode().GetComponent<Animator>()->RegisterEvent("Tick", this, &Ticker::Tick); }
};

// Each test gets a fresh world. Call Make before using body or animator, then hang the bones below
// body under the names that the clips' keys use.
struct Poses : testing::Test {
  World world;
  Node* body = nullptr;
  Animator* animator = nullptr;

  Node& Bone(const char* name, Node& parent, Vector3 local = {}) {
    Node& n = world.ActiveScene().CreateNode(name, &parent);
    n.SetLocalPosition(local);
    return n;
  }
  void Make(std::shared_ptr<AnimatorController> c) {
    body = &world.ActiveScene().CreateNode("Body");
    animator = &body->AddComponent<Animator>([&](Animator& a) { a.controller = c; });
  }
};

TEST_F(Poses, AClipTurnsItsBoneFromTheRestPoseAndKeysBlendBetween) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->Key("Arm", 0, Vector3(0, 0, 0))
      .Key("Arm", 1, Vector3(0, 80, 0))
      .Offset("Arm", 0, {})
      .Offset("Arm", 1, {0, 1, 0});
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Swing", 1, true).Clip(clip);
  Make(c);
  Node& arm = Bone("Arm", *body, {1, 0, 0});
  // Set before the first step, so it counts as the rest pose that the clip's turns are added to:
  // 10 + 80 * 0.25 = 30 after a quarter of a second.
  arm.SetLocalRotation(Quaternion::Euler(0, 10, 0));  // its rest pose
  world.Step(0.25f);
  EXPECT_NEAR(Yaw(arm), 10 + 20, 0.05f) << "a quarter of the way from rest to rest + 80";
  EXPECT_NEAR(arm.LocalPosition().y, 0.25f, 1e-4f);
  EXPECT_NEAR(arm.LocalPosition().x, 1, 1e-4f) << "offsets add to the rest position";
  world.Step(0.25f);
  // The clip now stands at 0.75 s, which gives 80 * 0.75 = 60 degrees on top of the rest pose.
  world.Step(0.25f);
  EXPECT_NEAR(Yaw(arm), 10 + 60, 0.05f);
}

TEST_F(Poses, EventsFireOncePerLoopAtTheirTimesThroughACrossFade) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Go");
  c->AddState("Rest", 1, true).Clip(Hold("Bone", 0));
  c->AddState("Turned", 1, true).Clip(Hold("Bone", 90)).Event(0.25f, "Tick");
  c->AddTransition("Rest", "Turned").When("Go").Fade(0.5f);
  Make(c);
  Node& bone = Bone("Bone", *body);
  Ticker& ticker = body->AddComponent<Ticker>();
  // Plays Rest for 0.1 s first, so the trigger causes a real change of state and the clock no
  // longer matches the time within Turned.
  world.Step(0.1f);
  animator->SetTrigger("Go");
  world.Step(0.1f);  // enters Turned at 0.1 s and plays 0.1 s of it
  EXPECT_TRUE(animator->CurrentState().IsName("Turned")) << "the state changes at once, only the pose fades";
  // The fade runs on the time since Turned was entered: 0.1 s of 0.5 s gives 18 degrees of 90.
  EXPECT_NEAR(Yaw(bone), 90 * 0.1f / 0.5f, 0.1f) << "a fifth of the way through the fade";
  world.Step(0.15f);
  EXPECT_NEAR(Yaw(bone), 90 * 0.25f / 0.5f, 0.1f) << "half way";
  // Moves the clock from 0.35 s to 3.35 s and Turned from 0.25 s to 3.25 s, enough for four events
  // and no fifth.
  for (int i = 0; i < 60; ++i) world.Step(0.05f);  // 3 s more, in small frames
  EXPECT_NEAR(Yaw(bone), 90, 0.05f) << "the fade is over";
  // Entered at 0.1 s: the event at 0.25 s of each loop falls at 0.35, 1.35, 2.35, 3.35 s.
  ASSERT_EQ(ticker.ticks.size(), 4u);
  // A tick carries the time of the frame it fires in, which can be up to one 0.05 s frame after
  // the exact moment; the tolerance adds a little for rounding.
  for (size_t k = 0; k < ticker.ticks.size(); ++k)
    EXPECT_NEAR(ticker.ticks[k], 0.35 + static_cast<double>(k), 0.051) << "loop " << k;
}

TEST_F(Poses, TheOneDimensionalBlendMixesTheTwoMotionsAroundTheParameter) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Forward");
  // Each motion holds a constant angle, so the yaw shows the blend weights directly, whatever the
  // time within the clips.
  c->AddState("Move", 1, true).Blend("Forward", {{0, Hold("Leg", 0)}, {0.5f, Hold("Leg", 40)}, {1, Hold("Leg", 80)}});
  Make(c);
  Node& leg = Bone("Leg", *body);
  const struct {
    float forward, yaw;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 20}, {0.5f, 40}, {0.75f, 60}, {1, 80}, {3, 80}};
  for (const auto& k : cases) {
    animator->SetFloat("Forward", k.forward);
    // One step is enough, since the new parameter value takes effect at once and is not eased in.
    world.Step(0.1f);
    EXPECT_NEAR(Yaw(leg), k.yaw, 0.1f) << "Forward " << k.forward;
  }
}

TEST_F(Poses, AnUpperLayerPosesOnlyTheBonesOfItsMaskByItsWeight) {
  auto both = std::make_shared<AnimationClip>();
  both->Key("Leg", 0, Vector3(0, 30, 0)).Key("Arm", 0, Vector3(0, 30, 0));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", 1, true, 0).Clip(both);
  auto arms = std::make_shared<AnimationClip>();
  // The Leg key lies outside the mask set below. Its -50 must never show, which the check for 30
  // on the leg confirms.
  arms->Key("Arm", 0, Vector3(0, 80, 0)).Key("Leg", 0, Vector3(0, -50, 0));
  c->AddState("Aim", 1, true, 1).Clip(arms);
  c->AddState("Hold", 1, true, 1);  // no clip: the base shows through
  c->Layer(1).mask = {"Arm"};
  c->AddBool("Aiming", true);
  // The transition has no fade, so the first step after Aiming turns false already shows the base
  // pose on the arm.
  c->AddTransition("Aim", "Hold", 1).When("Aiming", AnimatorCondition::Test::False);
  Make(c);
  Node& leg = Bone("Leg", *body);
  Node& arm = Bone("Arm", *body);
  world.Step(0.1f);
  EXPECT_NEAR(Yaw(leg), 30, 0.05f) << "outside the mask: the base layer's";
  EXPECT_NEAR(Yaw(arm), 80, 0.05f);
  animator->SetBool("Aiming", false);
  world.Step(0.1f);
  EXPECT_NEAR(Yaw(arm), 30, 0.05f) << "a state with no clip lets the base show";

  // The changes go into a copy of the controller, which then replaces the one in use.
  auto half = std::make_shared<AnimatorController>(*c);
  half->layers[1].weight = 0.5f;
  // Aim has to stay the active state here. Without transitions it cannot move on to Hold, whatever
  // the value of Aiming.
  half->layers[1].transitions.clear();
  animator->controller = half;
  world.Step(0.1f);
  // 30 + 0.5 * (80 - 30) = 55.
  EXPECT_NEAR(Yaw(arm), 55, 0.05f) << "half of the way from the base's 30 to 80";
}

// A shoulder, an elbow 0.3 m below it and a hand 0.3 m below that, on a body.
struct Limb : Poses {
  Node* shoulder = nullptr;
  Node* elbow = nullptr;
  Node* hand = nullptr;
  Vector3 goal;
  float weight = 1;

  // Hands the fixture's current goal and weight to the animator in each IK pass, so a test changes
  // them between steps and the next step uses them.
  class Reacher : public Behaviour {
   public:
    Limb* limb = nullptr;
    void OnAnimationIK(int) override {
      Animator* a = GetNode().GetComponent<Animator>();
      a->SetIKPosition(IKGoal::LeftHand, limb->goal);
      a->SetIKPositionWeight(IKGoal::LeftHand, limb->weight);
    }
  };

  void SetUp() override {
    auto c = std::make_shared<AnimatorController>();
    // Idle has no clip, so the pose before IK is the rest pose, with the hand 0.6 m straight below
    // the shoulder.
    c->AddState("Idle", 1, true);
    // The layer has to ask for the IK pass; OnAnimationIK is where the goal gets set.
    c->Layer(0).ikPass = true;
    Make(c);
    // Away from the origin, so world and local positions differ and mixing them up shows as a
    // miss.
    body->SetPosition({5, 0, 0});
    // Only the hand is named. The other two joints of the limb are the hand's parent and
    // grandparent.
    animator->leftHandBone = "Hand";
    animator->limbIK = true;
    Node& chest = Bone("Chest", *body, {0, 1.5f, 0});
    shoulder = &Bone("Shoulder", chest, {-0.2f, 0, 0});
    elbow = &Bone("Elbow", *shoulder, {0, -0.3f, 0});
    hand = &Bone("Hand", *elbow, {0, -0.3f, 0});
    body->AddComponent<Reacher>([&](Reacher& r) { r.limb = this; });
  }
  // IK may turn the joints but not stretch the limb, so both distances stay 0.3 m.
  void ExpectBonesKeepTheirLengths() const {
    EXPECT_NEAR(Vector3::Distance(shoulder->Position(), elbow->Position()), 0.3f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(elbow->Position(), hand->Position()), 0.3f, 1e-4f);
  }
};

TEST_F(Limb, TwoBoneIKPutsTheHandOnAReachableGoalAndStretchesToFullReachForAFarOne) {
  // World position (4.8, 1.5, 0). It serves as a fixed origin for all the goals, because IK turns
  // the shoulder but does not move it.
  const Vector3 s = shoulder->Position();
  const struct {
    const char* name;
    Vector3 goal;
  } reachable[] = {{"in front, bent", s + Vector3(0.1f, -0.2f, 0.35f)},
                   {"up and out", s + Vector3(-0.3f, 0.3f, 0.1f)},
                   {"close to the shoulder", s + Vector3(0, -0.1f, 0.12f)}};
  // The goals lie about 0.41, 0.44 and 0.16 m from the shoulder, all within the 0.6 m reach of the
  // two bones.
  for (const auto& k : reachable) {
    goal = k.goal;
    // Each pass starts from the animated pose: the answer does not drift.
    for (int i = 0; i < 3; ++i) {
      world.Step(0.1f);
      EXPECT_LT(Vector3::Distance(hand->Position(), goal), 1e-3f) << k.name << ", frame " << i;
    }
    ExpectBonesKeepTheirLengths();
  }
  // Five times the reach away. The limb can only point at the goal, with the hand 0.3 + 0.3 = 0.6
  // m from the shoulder.
  goal = s + Vector3(0, 0, 3);
  world.Step(0.1f);
  EXPECT_NEAR(Vector3::Distance(hand->Position(), s), 0.6f, 1e-3f) << "stretched straight";
  EXPECT_GT(Vector3::Dot((hand->Position() - s).Normalized(), Vector3(0, 0, 1)), 0.999f) << "toward the goal";
  ExpectBonesKeepTheirLengths();

  // Follows a fully stretched pose, so it also shows that nothing of the earlier IK result stays
  // in the bones.
  weight = 0;
  world.Step(0.1f);
  EXPECT_LT(Vector3::Distance(hand->Position(), s + Vector3(0, -0.6f, 0)), 1e-4f) << "no weight: the rest pose";
}

TEST_F(Limb, WithoutAParentLimbBelowTheAnimatorTheHandAloneMoves) {
  // With the hand directly below the animator's node there is no elbow or shoulder above it to
  // bend.
  hand->SetParent(body, true);
  goal = hand->Position() + Vector3(0, 0, 0.4f);
  LogCapture log;
  world.Step(0.1f);
  EXPECT_LT(Vector3::Distance(hand->Position(), goal), 1e-4f);
  // The old elbow must stay as it was, since the hand no longer hangs from it.
  EXPECT_EQ(elbow->LocalRotation(), Quaternion::Identity());
}

// ---- pose rates ------------------------------------------------------------------

constexpr float kFrame = 1.0f / 60.0f;

// Exact to the bit, with no tolerance: a skipped frame leaves the rotation untouched, and a posed
// one must equal the full-rate result precisely.
bool Same(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct PoseRate : testing::Test {
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

  PoseRate() {
    // The bone turns all the time, so every pose differs from the one before.
    auto clip = std::make_shared<AnimationClip>();
    // The middle key keeps each part at 170 degrees, below half a turn, so the shortest way round
    // is also the intended one. At 60 frames a second the bone turns about 5.7 degrees a frame.
    clip->Key("Bone", 0, Vector3(0, 0, 0)).Key("Bone", 0.5f, Vector3(0, 170, 0)).Key("Bone", 1, Vector3(0, 340, 0));
    // The 25 frames of a case last about 0.42 s, so the event at 0.3 s falls within them.
    controller->AddState("Spin", 1, true).Clip(clip).Event(0.3f, "Tick");
  }

  struct Figure {
    Node* bone;
    Ticker* ticker;
  };
  // All figures share one controller and start together, so any difference between two of them
  // comes from where they stand. The Ticker is added last because it looks for the Animator.
  Figure Make(World& world, Vector3 at) {
    Node& body = world.ActiveScene().CreateNode("Body");
    body.SetPosition(at);
    body.AddComponent<Animator>([&](Animator& a) { a.controller = controller; });
    Node& bone = world.ActiveScene().CreateNode("Bone", &body);
    return {&bone, &body.AddComponent<Ticker>()};
  }
  static void AddCamera(World& world, float fieldOfView) {
    Node& n = world.ActiveScene().CreateNode("Camera");
    // The tag marks this as the main camera, the one that distances are measured from.
    n.tag = "MainCamera";
    n.AddComponent<Camera>([&](Camera& c) { c.fieldOfView = fieldOfView; });
  }
};

TEST_F(PoseRate, FarAndUnseenFiguresArePosedLessOftenWithTheSamePosesAndEvents) {
  const struct {
    const char* what;
    std::optional<float> fieldOfView;  // none: no camera
    Vector3 at;  // the camera is at the origin, looking along +z
    // 24 divides by both 2 and 4, so the counts are 24, 12 or 6 whichever frame the slower rates
    // begin on.
    int posedOf24;
  } cases[] = {
      {"near", 60, {0, 0, 10}, 24},
      {"beyond the half-rate distance", 60, {0, 0, 30}, 12},
      {"beyond the quarter-rate distance", 60, {0, 0, 70}, 6},
      {"far, but magnified by a 15-degree scope", 15, {0, 0, 70}, 24},
      {"near, but behind the camera", 60, {0, 0, -10}, 6},
      {"near, but beside the view", 60, {10, 0, 3}, 6},
      {"beside the view, but reaching into it", 60, {8, 0, 6}, 24},
      {"with no camera", std::nullopt, {0, 0, -10}, 24},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    World world;
    if (k.fieldOfView) AddCamera(world, *k.fieldOfView);
    // Serves as the full-rate reference: 1 m in front of the camera, or in a world without one,
    // where every figure is posed each frame.
    const Figure twin = Make(world, {0, 0, 1});  // always near: posed every frame
    const Figure far = Make(world, k.at);
    world.Step(kFrame);
    ASSERT_TRUE(Same(far.bone->LocalRotation(), twin.bone->LocalRotation())) << "the first frame is always posed";
    int posed = 0;
    for (int i = 0; i < 24; ++i) {
      // The bone never stands still in its clip, so a rotation that is unchanged after a step
      // means that the frame was not posed.
      const Quaternion before = far.bone->LocalRotation();
      world.Step(kFrame);
      if (Same(far.bone->LocalRotation(), before)) continue;
      ++posed;
      // Compares with the twin in the same frame, so a figure posed after skipped frames must show
      // the current time and not lag behind.
      EXPECT_TRUE(Same(far.bone->LocalRotation(), twin.bone->LocalRotation())) << "frame " << i;
    }
    EXPECT_EQ(posed, k.posedOf24);
    EXPECT_EQ(far.ticker->ticks, twin.ticker->ticks) << "events fire on the same frames";
    // Two empty lists would also be equal, so this makes the comparison above mean something.
    EXPECT_FALSE(far.ticker->ticks.empty());
  }
}

TEST_F(PoseRate, SettingsOutOfRangeAreCorrectedWithAWarning) {
  LogCapture log;
  AnimationSettings s;
  s.halfRateDistance = -5;
  // Zero is allowed and is not nearer than the corrected half-rate distance of 0, so only the -5
  // gives a warning.
  s.quarterRateDistance = 0;
  EXPECT_FALSE(s.Validate());
  EXPECT_EQ(s.halfRateDistance, 0);
  EXPECT_EQ(s.quarterRateDistance, 0);
  EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "AnimationSettings: halfRateDistance -5"), 1);

  AnimationSettings t;
  t.halfRateDistance = 30;
  t.quarterRateDistance = 10;
  World world;
  // SetSettings applies the same kind of correction: the quarter-rate distance of 10 is raised to
  // the half-rate distance of 30.
  world.GetModule<AnimationSystem>().SetSettings(t);
  EXPECT_EQ(world.GetModule<AnimationSystem>().Settings().quarterRateDistance, 30)
      << "the quarter rate never starts nearer than the half rate";
}

}  // namespace
