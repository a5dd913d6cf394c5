// The flags of recording, replaying and the debug overlay, and the refusals of
// combinations that would not do what they say.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

using namespace Brakka;

namespace {

// The 2 is the number of scenes, which makes scene 0 valid in itself: its case below is refused
// only for being combined with a replay.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseProgramOptions(args, 2); }

// Values are given both as a separate word and after an equals sign, so both spellings are covered
// for these flags.
TEST(ReplayAndDebugOptions, TakeTheirValues) {
  const ParsedOptions p = Parse({"--record", "runs/a.rec", "--debug-every=30"});
  ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run) << p.message;
  EXPECT_EQ(p.options.record, "runs/a.rec");
  EXPECT_TRUE(p.options.debug) << "a period implies the overlay";
  EXPECT_EQ(p.options.debugEvery, 30);

  const ParsedOptions q = Parse({"--replay=a.rec", "--headless", "--debug"});
  ASSERT_EQ(q.outcome, ParsedOptions::Outcome::Run) << q.message;
  EXPECT_EQ(q.options.replay, "a.rec");
  EXPECT_TRUE(q.options.debug);
  EXPECT_EQ(q.options.debugEvery, 0) << "printed once, at the end";

  for (const char* flag : {"--record", "--replay", "--debug", "--debug-every"})
    EXPECT_NE(UsageText().find(flag), std::string::npos) << flag;
}

TEST(ReplayAndDebugOptions, RefuseWhatCannotWork) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  // In the second case a flag stands where the file name belongs; the expected message shows that
  // it must not be taken as the name.
  const std::vector<Case> cases = {
      {{"--record"}, "brakka: --record needs a file name, e.g. --record match.rec (none given)"},
      {{"--replay", "--headless"}, "brakka: --replay needs a file name"},
      {{"--debug=3"}, "brakka: --debug takes no value"},
      {{"--debug-every", "0"}, "brakka: --debug-every needs a whole number of frames from 1"},
      {{"--record", "a.rec", "--replay", "b.rec"}, "brakka: --record and --replay cannot be used together"},
      {{"--replay", "a.rec", "--seed", "4"}, "brakka: --seed cannot be used with --replay"},
      {{"--scene", "0", "--replay", "a.rec"}, "brakka: --scene cannot be used with --replay"},
  };
  // The checks in the loop are EXPECTs, so one failing case does not hide those after it.
  for (const Case& c : cases) {
    const ParsedOptions p = Parse(c.args);
    EXPECT_EQ(p.outcome, ParsedOptions::Outcome::Error) << c.message;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message may go on after the expected text.
    EXPECT_EQ(p.message.rfind(c.message, 0), 0u) << p.message;
  }
}

}  // namespace
