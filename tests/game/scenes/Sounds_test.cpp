// The generated sound effects: the right length, audible, percussive (loud at
// the start, quiet at the end) and the same on every call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "game/scenes/Sounds.h"

using namespace Brakka;

namespace {

// Root mean square of samples [begin, end) as a fraction of full scale.
double Rms(const Engine::AudioClip& clip, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) {
    const double s = clip.Samples()[i] / 32768.0;
    sum += s * s;
  }
  return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

TEST(Sounds, EachClipIsShortAudibleAndDiesAway) {
  const struct {
    const char* name;
    std::shared_ptr<Engine::AudioClip> (*make)();
    float minSeconds, maxSeconds;
  } cases[] = {
      {"gunshot", &Sounds::Gunshot, 0.25f, 0.5f},       {"enemy shot", &Sounds::EnemyShot, 0.15f, 0.4f},
      {"click", &Sounds::Click, 0.01f, 0.05f},          {"footstep", &Sounds::Footstep, 0.08f, 0.25f},
      {"hit", &Sounds::Hit, 0.1f, 0.3f},                {"empty click", &Sounds::EmptyClick, 0.04f, 0.12f},
      {"explosion", &Sounds::Explosion, 1.2f, 1.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::LogCapture log;
    const auto clip = c.make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(log.CountAt(Engine::LogLevel::Error), 0);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), Sounds::SampleRate);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);

    int peak = 0;
    for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 0.3 * 32767) << "loud enough to hear";
    EXPECT_LT(peak, 32767) << "not clipped";

    const size_t n = clip->Samples().size(), tenth = n / 10;
    EXPECT_GT(Rms(*clip, 0, n), 0.02) << "more than a single spike";
    EXPECT_LT(Rms(*clip, n - tenth, n), Rms(*clip, 0, tenth) * 0.2) << "percussive: it dies away";
    EXPECT_EQ(clip->Samples().back(), 0) << "ends at rest, without a pop";
    EXPECT_EQ(c.make()->Samples(), clip->Samples()) << "the same samples every time";
  }
}


TEST(Sounds, TheEngineHumLoopsWithoutASeam) {
  const auto hum = Sounds::EngineHum();
  ASSERT_NE(hum, nullptr);
  const auto& s = hum->Samples();
  ASSERT_GT(s.size(), 2u);
  EXPECT_NEAR(hum->Length(), 0.5f, 0.01f);
  EXPECT_GT(Rms(*hum, 0, s.size()), 0.05) << "audible";
  // Played again from the start, the wave carries on where it left off: the
  // step across the loop point is no bigger than a step inside the clip.
  int largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
  EXPECT_LE(std::abs(int(s.front()) - int(s.back())), largestStep);
}

}  // namespace
