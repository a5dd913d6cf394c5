// The command line: every flag, and a clear refusal (naming the flag) of
// anything malformed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

using namespace Brakka;

namespace {

// With two scenes the valid indices are 0 and 1, so 2 is the first one refused.
constexpr int kScenes = 2;

ParsedOptions Parse(std::vector<std::string_view> args) { return ParseProgramOptions(args, kScenes); }

// Besides the plain defaults this pins how the run length is derived: 0 in a window, a whole match
// when headless from scene 0, a shorter default kind of run when headless from scene 1, and the
// given count whenever --frames is present.
TEST(ProgramOptions, DefaultsWithoutArguments) {
  const ParsedOptions p = Parse({});
  ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run);
  const ProgramOptions& o = p.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.mute);
  EXPECT_FALSE(o.touch);
  EXPECT_EQ(o.scene, 0) << "the menu";
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_TRUE(o.screenshot.empty());
  EXPECT_EQ(o.FramesToRun(), 0) << "windowed: until the window closes";
  EXPECT_FALSE(o.WholeMatch());
  const ProgramOptions headless = Parse({"--headless"}).options;
  EXPECT_TRUE(headless.WholeMatch()) << "headless from the menu plays a whole match";
  EXPECT_EQ(headless.FramesToRun(), ProgramOptions::DefaultMatchFrames);
  const ProgramOptions arena = Parse({"--headless", "--scene", "1"}).options;
  EXPECT_FALSE(arena.WholeMatch());
  EXPECT_EQ(arena.FramesToRun(), ProgramOptions::DefaultHeadlessFrames);
  EXPECT_EQ(Parse({"--headless", "--frames", "90"}).options.FramesToRun(), 90);
}

// Both lists carry the same values, so one set of expectations serves the two. They also show that
// the size accepts a small or a capital X and that the .png ending may be in capitals.
TEST(ProgramOptions, EveryFlagInBothSpellings) {
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--headless", "--frames", "120", "--scene", "0", "--screenshot", "out/Shot.PNG",
                                      "--size", "800x600", "--mute", "--seed", "4294967295", "--touch"},
        std::vector<std::string_view>{"--headless", "--frames=120", "--scene=0", "--screenshot=out/Shot.PNG",
                                      "--size=800X600", "--mute", "--seed=4294967295", "--touch"}}) {
    const ParsedOptions p = Parse(args);
    ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run) << p.message;
    const ProgramOptions& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.FramesToRun(), 120);
    EXPECT_EQ(o.scene, 0);
    EXPECT_EQ(o.screenshot, "out/Shot.PNG");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.touch);
    // The largest 32-bit unsigned value, which a parser going through a signed 32-bit integer
    // could not hold.
    EXPECT_EQ(o.seed, 4294967295u);
  }
}

// The second call puts the short form after another flag, so help must win even when it does not
// come first.
TEST(ProgramOptions, HelpWinsWhereverItStands) {
  EXPECT_EQ(Parse({"--help"}).outcome, ParsedOptions::Outcome::Help);
  EXPECT_EQ(Parse({"--headless", "-h"}).outcome, ParsedOptions::Outcome::Help);
  EXPECT_NE(UsageText().find("--screenshot"), std::string::npos);
  EXPECT_NE(UsageText().find("--touch"), std::string::npos);
}

// Many cases sit just outside a limit: 0 frames, scene 2 of two, and a seed one above the largest
// accepted. Others have the right form but an unusable value, such as .png with no name before it,
// or 32x32, which is below the smallest size. Flags that are simple switches must refuse a value.
TEST(ProgramOptions, BadInputIsRefusedNamingTheFlag) {
  struct Case {
    std::vector<std::string_view> args;
    const char* mentions;  // the flag, and what it expects
  } cases[] = {
      {{"--frames"}, "--frames needs a whole number"},
      {{"--frames", "0"}, "--frames needs a whole number of frames from 1"},
      {{"--frames", "-5"}, "(got '-5')"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", "100000001"}, "--frames"},
      {{"--frames="}, "(none given)"},
      {{"--scene", "2"}, "--scene needs a scene index from 0 to 1"},
      {{"--scene", "one"}, "--scene"},
      {{"--screenshot"}, "--screenshot needs a file name ending in .png"},
      {{"--screenshot", "shot.jpg"}, "--screenshot"},
      {{"--screenshot", ".png"}, "--screenshot"},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "800x"}, "--size"},
      {{"--size", "32x32"}, "each from 64 to 16384"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "-1"}, "--seed"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--mute=1"}, "--mute takes no value"},
      {{"--touch=yes"}, "--touch takes no value"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"-x"}, "unknown option '-x'"},
      {{"arena"}, "unexpected argument 'arena'"},
  };
  for (const Case& c : cases) {
    const ParsedOptions p = Parse(c.args);
    // A label for failure messages, made of the first word and the second if there is one. Every
    // case has at least one word, which front() requires.
    const std::string args = std::string(c.args.front()) + (c.args.size() > 1 ? " " + std::string(c.args[1]) : "");
    EXPECT_EQ(p.outcome, ParsedOptions::Outcome::Error) << args;
    // The expected text may stand anywhere in the message, while the next check demands the
    // program's name at its very start.
    EXPECT_NE(p.message.find(c.mentions), std::string::npos) << args << " -> " << p.message;
    EXPECT_EQ(p.message.rfind("brakka: ", 0), 0u) << p.message;
  }
}

// The upper limit comes from the scene count passed in: index 2, refused above with two scenes, is
// accepted with three. With no scenes there is no valid index, so asking for one is an error.
TEST(ProgramOptions, SceneBoundsFollowTheBuildList) {
  const std::vector<std::string_view> three{"--scene", "2"};
  EXPECT_EQ(ParseProgramOptions(three, 3).options.scene, 2);
  EXPECT_EQ(ParseProgramOptions({}, 1).options.scene, 0) << "the default falls back to the only scene";
  EXPECT_EQ(ParseProgramOptions(three, 0).outcome, ParsedOptions::Outcome::Error);
}

}  // namespace
