// Counts heap allocations with a replaced global operator new (for this whole
// test program; it counts only while a test switches counting on).
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The whole non-aligned family, so that every new meets its own delete (the
// sanitizers check the pairing).
namespace {
void* Allocate(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
// Out of line: inlined into a delete, free() would look mismatched to the compiler.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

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
  ASSERT_EQ(tweens.TweenCount(), 500);
  ASSERT_EQ(tweens.SequenceCount(), 100);

  Frames(120, 1.0f / 60.0f);  // every tween has started and looped
  const int callsBefore = calls;
  const Vector3 before = nodes[7]->Position();

  g_allocations = 0;
  g_counting = true;
  Frames(120, 1.0f / 60.0f);
  g_counting = false;

  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(calls, callsBefore);  // the steady state really ran
  EXPECT_NE(nodes[7]->Position(), before);
  EXPECT_EQ(tweens.TweenCount(), 500);
  EXPECT_EQ(log.CountAt(LogLevel::Warning) + log.CountAt(LogLevel::Error), 0);
}

}  // namespace
