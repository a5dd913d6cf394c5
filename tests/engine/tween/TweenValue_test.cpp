/*
 * Checks the values that tweens write: easing curves, landing on the end, and the different
 * targets, from raw floats and nodes to getter and setter pairs and typed text. A test starts a
 * tween, steps the world and compares the target partway and at the end, mostly with the default
 * step of 1/8 s, so four frames are half of a one-second tween. Values partway may be compared
 * with a tolerance, but the end of a float tween is expected to be exact. Several tests change the
 * target while the tween runs, to show when it is read and which parts are written.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace Engine;
using TweenTesting::ExpectNear;

namespace {

using TweenEase = TweenTesting::TweenFixture;
using TweenValue = TweenTesting::TweenFixture;

// One curve with its expected progress at three points. Progress is a fraction of the way from
// start to end and may go above 1, as OutBack does.
struct CurveCase {
  Ease ease;
  float at25, at50, at75;  // eased progress at a quarter, half and three quarters
};

// Reference values of the standard curves.
const CurveCase kCurves[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.07612f, 0.29289f, 0.61732f},
    {Ease::OutSine, 0.38268f, 0.70711f, 0.92388f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::OutBack, 0.81741f, 1.08770f, 1.06414f},
};

TEST_F(TweenEase, FloatFollowsEachCurveAndLandsOnItsEndAtItsDuration) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    events.clear();
    float value = 2.0f;  // the start is read from the target, not assumed
    Tween t =
        tweens.Float(&value, 12.0f, 1.0f).SetEase(c.ease).OnComplete(Record("complete")).OnKill(Record("kill"));
    const float expected[] = {c.at25, c.at50, c.at75};
    for (float k : expected) {
      Frames(2);
      // Progress is scaled to the range 2 to 12: InOutQuad at a quarter gives 2 + 10 x 0.125 =
      // 3.25. The tolerance covers the five-digit reference values.
      EXPECT_NEAR(value, 2.0f + 10.0f * k, 1e-3f);
      EXPECT_TRUE(t.IsActive());
    }
    EXPECT_TRUE(events.empty());
    Frames(2);
    // The end must be hit exactly, not just within the tolerance, whatever the curve computes at
    // its last point.
    EXPECT_EQ(value, 12.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
  }
}

TEST_F(TweenEase, OutBackOvershootsTheEnd) {
  float value = 0.0f;
  tweens.Float(&value, 1.0f, 1.0f).SetEase(Ease::OutBack);
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1, 1.0f / 60.0f);
    highest = std::max(highest, value);
  }
  // OutBack peaks near 1.1, a little after half time, then comes back to the end.
  EXPECT_GT(highest, 1.09f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenEase, LandsOnTheFrameItsDurationIsReachedAtCommonFrameRates) {
  // Frame times like 1/50 s are not exact in binary; at 50 and 100 frames a second
  // they sum to a hair under the duration.
  struct Case {
    int framesPerSecond;
    float duration;
  };
  for (const Case c : {Case{60, 1.0f}, Case{50, 1.0f}, Case{100, 2.0f}}) {
    SCOPED_TRACE(c.framesPerSecond);
    const float dt = 1.0f / static_cast<float>(c.framesPerSecond);
    // Rounded rather than truncated, so a product a hair under a whole number does not lose a
    // frame. The cases come to 60, 50 and 200 frames.
    const int frames = static_cast<int>(std::lround(c.duration * static_cast<float>(c.framesPerSecond)));
    float value = 0.0f;
    Tween t = tweens.Float(&value, 1.0f, c.duration);
    Frames(frames - 1, dt);
    // One frame early the tween must still be running, so whatever allowance makes up for rounding
    // has to stay well below one frame.
    EXPECT_LT(value, 1.0f);
    EXPECT_TRUE(t.IsActive());
    Frames(1, dt);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenEase, NewTweensTakeTheConfiguredDefaults) {
  // The time scale is then set to 0, so the tween can move only if it took real time as its
  // default clock.
  tweens.Configure({.defaultEase = Ease::InOutQuad, .defaultUpdate = TweenUpdate::RealTime});
  world.Time().timeScale = 0.0f;
  float value = 0.0f;
  tweens.Float(&value, 1.0f, 1.0f);
  Frames(2);
  // InOutQuad at 0.25 s is 2 x 0.25 x 0.25 = 0.125; the linear curve would give 0.25.
  EXPECT_FLOAT_EQ(value, 0.125f);  // real time ran, on the quadratic curve
}

TEST_F(TweenEase, CurveAndClockChangedWhilePlayingTakeEffect) {
  float value = 0.0f;
  Tween t = tweens.Float(&value, 1.0f, 1.0f);
  Frames(2);
  t.SetEase(Ease::InOutQuad);
  Frames(4);  // 0.75 s
  // The value comes from the elapsed time, not from the value before it, so a new curve applies as
  // if set from the start: 1 - 2 x 0.25 x 0.25 = 0.875.
  EXPECT_FLOAT_EQ(value, 0.875f);
  t.SetUpdate(TweenUpdate::RealTime);
  world.Time().timeScale = 0.0f;
  Frames(1);  // 0.875 s, on real time now
  // Switching clocks keeps the 0.75 s already played. One more frame makes 0.875 s, and 1 - 2 x
  // 0.125 x 0.125 = 0.96875.
  EXPECT_FLOAT_EQ(value, 0.96875f);
}

TEST_F(TweenEase, ZeroDurationLandsOnTheFirstStep) {
  float value = 0.0f;
  Tween t = tweens.Float(&value, 3.0f, 0.0f);
  EXPECT_EQ(value, 0.0f);  // nothing happens before the step
  Frames(1);
  EXPECT_EQ(value, 3.0f);
  EXPECT_FALSE(t.IsActive());
}

// ---- node targets -----------------------------------------------------------------------------------

TEST_F(TweenValue, StartIsReadOnTheFirstStepNotAtCreation) {
  Node& node = world.ActiveScene().CreateNode("n");
  tweens.MoveLocal(node, {10, 0, 0}, 1.0f);
  node.SetLocalPosition({6, 0, 0});  // someone else moves it in the same frame
  Frames(4);
  // Halfway from 6 to 10 is 8. A start read at creation, before the node was moved, would be 0 and
  // give 5.
  ExpectNear(node.LocalPosition(), {8, 0, 0});
}

TEST_F(TweenValue, WorldMoveUnderAParentEndsAtTheWorldPoint) {
  Node& parent = world.ActiveScene().CreateNode("parent");
  parent.SetPosition({0, 5, 0});
  // The turned and shifted parent makes local and world coordinates differ, so writing the world
  // point as a local position would miss both checks.
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  Node& child = world.ActiveScene().CreateNode("child", &parent);
  tweens.Move(child, {3, 1, 2}, 0.5f);
  Frames(2);
  ExpectNear(child.Position(), {1.5f, 3.0f, 1.0f});  // halfway from (0, 5, 0)
  Frames(2);
  ExpectNear(child.Position(), {3, 1, 2});
}

TEST_F(TweenValue, OneAxisMoveLeavesTheOtherAxesToOthers) {
  Node& node = world.ActiveScene().CreateNode("n");
  node.SetPosition({0, 1, 2});
  tweens.MoveAxis(node, Axis::X, 4.0f, 1.0f);
  Frames(4);
  // Writes x back as it stands and changes y. A tween that wrote the whole position from its start
  // would put y back to 1.
  node.SetPosition({node.Position().x, 7, 2});  // another system moves y meanwhile
  Frames(4);
  ExpectNear(node.Position(), {4, 7, 2});

  tweens.MoveLocalAxis(node, Axis::Z, -2.0f, 1.0f);
  Frames(4);
  // z runs from 2 to -2, so it is 0 at half time, and x and y keep what the first part left.
  ExpectNear(node.LocalPosition(), {4, 7, 0});
}

TEST_F(TweenValue, RotationFromEulerTurnsTheShortWay) {
  Node& node = world.ActiveScene().CreateNode("n");
  node.SetLocalEulerAngles({0, 350, 0});
  // From 350 to 10 degrees is 20 degrees through 0 but 340 the other way. At half time the short
  // way is at 0 and the long way at 180.
  tweens.RotateLocal(node, Vector3{0, 10, 0}, 1.0f);
  Frames(4);
  // Through 0, not through 180.
  EXPECT_NEAR(Quaternion::Angle(node.LocalRotation(), Quaternion::Identity()), 0.0f, 0.05f);
  Frames(4);
  EXPECT_NEAR(Quaternion::Angle(node.LocalRotation(), Quaternion::Euler(0, 10, 0)), 0.0f, 0.05f);
}

TEST_F(TweenValue, WorldRotationFromAQuaternionEndsThere) {
  Node& parent = world.ActiveScene().CreateNode("parent");
  parent.SetRotation(Quaternion::Euler(0, 45, 0));
  Node& child = world.ActiveScene().CreateNode("child", &parent);
  const Quaternion end = Quaternion::Euler(30, -60, 10);
  // The target is a world rotation, so the parent's 45 degrees have to be taken out of what the
  // child stores locally.
  tweens.Rotate(child, end, 0.25f);
  Frames(2);
  EXPECT_NEAR(Quaternion::Angle(child.Rotation(), end), 0.0f, 0.05f);
}

TEST_F(TweenValue, ScaleOvershootsWithOutBackAndSettles) {
  Node& node = world.ActiveScene().CreateNode("n");
  node.SetLocalScale(Vector3::Zero());
  tweens.Scale(node, Vector3::One(), 1.0f).SetEase(Ease::OutBack);
  Frames(4);
  // OutBack stands at about 1.088 at half time, past the end scale. The last check allows no
  // tolerance at all.
  EXPECT_GT(node.LocalScale().x, 1.05f);
  Frames(4);
  ExpectNear(node.LocalScale(), Vector3::One(), 0.0f);
}

// ---- getter/setter targets ----------------------------------------------------------------------------

TEST_F(TweenValue, AccessorsDriveFloatsAndColours) {
  float fieldOfView = 60.0f;
  Color tint = Color::White();
  // The tween reaches the value through these two functions alone. They hold the locals by
  // reference, so the locals must outlive the tween.
  tweens.Float([&] { return fieldOfView; }, [&](float v) { fieldOfView = v; }, 40.0f, 1.0f);
  tweens.ColorTo([&] { return tint; }, [&](Color c) { tint = c; }, Color(0, 0, 1, 0), 1.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(fieldOfView, 50.0f);
  // Halfway from white to (0, 0, 1, 0): blue is 1 at both ends and stays there, while the other
  // channels, alpha included, reach 0.5.
  EXPECT_EQ(tint, Color(0.5f, 0.5f, 1.0f, 0.5f));
  Frames(4);
  EXPECT_EQ(fieldOfView, 40.0f);
  EXPECT_EQ(tint, Color(0, 0, 1, 0));
}

TEST_F(TweenValue, FadeChangesOnlyAlpha) {
  Color tint(1, 0, 0, 0);
  tweens.Fade([&] { return tint; }, [&](Color c) { tint = c; }, 1.0f, 1.0f);
  Frames(4);
  // Changed halfway through the fade. The change survives only if each step reads the current
  // colour and replaces alpha alone.
  tint.g = 1.0f;  // the colour is someone else's
  Frames(4);
  EXPECT_EQ(tint, Color(1, 1, 0, 1));
}

TEST_F(TweenValue, TypedTextRevealsCharactersAndKeepsTagsWhole) {
  std::vector<std::string> shown;
  // Five characters: H, é (two bytes), l, l, o; the tags count for nothing and come whole.
  tweens.TypeText([&](std::string_view s) { shown.emplace_back(s); }, "<b>Hé</b>llo", 1.0f);
  for (int i = 0; i < 10; ++i) Frames(1, 0.1f);
  // Ten frames give six strings, so the setter is called when the text changes, not every frame.
  // The closing tag arrives together with the é before it.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"", "<b>H", "<b>Hé</b>", "<b>Hé</b>l", "<b>Hé</b>ll", "<b>Hé</b>llo"}));
}

TEST_F(TweenValue, BadArgumentsAreLoggedAndMakeNothing) {
  LogCapture log;
  Node& node = world.ActiveScene().CreateNode("n");
  // The Ref outlives its node, so it stands for a target that was removed before the tween was
  // asked for.
  Ref<Node> gone(world.ActiveScene().CreateNode("gone"));
  gone->RemoveNow();
  EXPECT_FALSE(tweens.Move(gone, Vector3::One(), 1.0f).IsActive());
  EXPECT_FALSE(tweens.Float(nullptr, 1.0f, 1.0f).IsActive());
  EXPECT_FALSE(tweens
                   .Float(
                       {}, [](float) {}, 1.0f, 1.0f)
                   .IsActive());
  EXPECT_EQ(log.Count(LogLevel::Error, "TweenSystem: Move needs a live node; no tween was made."), 1);
  // Three refusals, one error each: a removed node, a null pointer and an empty getter. Each
  // returns an inactive handle and takes up no tween.
  EXPECT_EQ(log.CountAt(LogLevel::Error), 3);
  EXPECT_EQ(tweens.TweenCount(), 0);

  // A bad duration is corrected, not refused.
  Tween t = tweens.MoveLocal(node, {1, 0, 0}, -1.0f);
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "MoveLocal needs a finite duration of 0 or more seconds"), 1);
  // The corrected tween acts like one of zero duration: it lands exactly on its end in the first
  // step and is gone.
  Frames(1);
  ExpectNear(node.LocalPosition(), {1, 0, 0}, 0.0f);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
