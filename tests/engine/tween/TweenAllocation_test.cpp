/*
 * Checks that a full tween system in steady state makes no heap allocations. The test fills pools
 * of 500 tweens and 100 sequences with endless animations on 100 nodes, then runs two seconds of
 * frames as a warm-up. Only after that does it count allocations over two more seconds. Callback
 * and position checks make sure that the measured frames did real work, so a stalled system can't
 * pass.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {

using TweenAllocation = TweenTesting::TweenFixture;

struct Dial : Component {
  float value = 0.0f;
  float angle = 0.0f;
};

TEST_F(TweenAllocation, FiveHundredTweensAndAHundredSequencesRunWithoutAllocating) {
  LogCapture log;
  tweens.Configure({.tweenCapacity = 500, .sequenceCapacity = 100});
  int calls = 0;
  std::vector<Node*> nodes;
  for (int i = 0; i < 100; ++i) {
    Node& n = world.ActiveScene().CreateNode("n" + std::to_string(i));
    Dial& dial = n.AddComponent<Dial>();
    const float d = 0.5f + 0.01f * static_cast<float>(i);
    // 400 tweens on their own: every built-in kind, both clocks, every ease.
    tweens.Move(n, {1, 2, 3}, d).SetLoops(-1).SetEase(static_cast<Ease>(i % EaseCount));
    tweens.RotateLocal(n, Vector3{0, 90, 0}, d).SetLoops(-1).SetUpdate(TweenUpdate::RealTime);
    tweens.Scale(n, {2, 2, 2}, d).SetLoops(-1).SetEase(Ease::OutBack);
    if (i % 2 == 0)
      tweens.Float(&dial.value, 1.0f, d, Ref<Dial>(dial)).SetLoops(-1);
    else
      tweens
          .Float([&dial] { return dial.angle; }, [&dial](float v) { dial.angle = v; }, 60.0f, d,
                 Ref<Dial>(dial))
          .SetLoops(-1);
    // 50 endless sequences, each with a nested one: 100 sequences, 100 more tweens.
    if (i % 2 == 0) {
      Sequence wait = tweens.CreateSequence().AppendInterval(0.1f).AppendCallback([&calls] { ++calls; });
      tweens.CreateSequence()
          .AppendCallback([&calls] { ++calls; })
          .Append(tweens.MoveLocalAxis(n, Axis::Y, 5.0f, 0.2f))
          .Append(wait)
          .Append(tweens.MoveLocalAxis(n, Axis::Y, 0.0f, 0.2f).SetEase(Ease::InOutQuad))
          .AppendInterval(0.05f)
          .SetLoops(-1)
          .SetId("patrol");
    }
    nodes.push_back(&n);
  }
  // Both pools are now exactly full: 4 tweens on each of 100 nodes plus 2 in each of 50 patrols,
  // and 50 patrols plus their 50 nested sequences.
  ASSERT_EQ(tweens.TweenCount(), 500);
  ASSERT_EQ(tweens.SequenceCount(), 100);

  // 120 frames make 2 s; the longest tween lasts 0.5 + 0.99 = 1.49 s.
  Frames(120, 1.0f / 60.0f);  // every tween has started and looped
  const int callsBefore = calls;
  const Vector3 before = nodes[7]->Position();

  size_t allocations = 0;
  {
    // The inner scope ends the counting before the checks below, which may allocate themselves.
    TestSupport::AllocationCounter counter;
    Frames(120, 1.0f / 60.0f);
    allocations = counter.Count();
  }

  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(calls, callsBefore);  // the steady state really ran
  EXPECT_NE(nodes[7]->Position(), before);
  EXPECT_EQ(tweens.TweenCount(), 500);
  EXPECT_EQ(log.CountAt(LogLevel::Warning) + log.CountAt(LogLevel::Error), 0);
}

}  // namespace
