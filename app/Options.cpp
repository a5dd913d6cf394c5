/*
 * Turns the command line into a ParsedOptions without printing or exiting, which is left to the
 * caller. ParseProgramOptions walks the arguments once, left to right, and passes numbers and
 * sizes to helpers that write their result only when the whole text is valid. The first bad
 * argument ends the walk through Fail. Rules that involve two flags are checked after the loop, so
 * the order of the flags does not affect them.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>

namespace Brakka {
namespace {

// Accepts the text only if from_chars consumes all of it and the number lies in min..max, both
// inclusive. "600" passes, while "600x" stops short of the end and " 600" fails at the space. A
// number too large for T comes back as an error rather than wrapping. On failure `out` keeps its
// old value.
template <class T>
bool ParseWhole(std::string_view text, T min, T max, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) return false;
  out = value;
  return true;
}

bool EndsWithPng(std::string_view path) {
  // A bare ".png" has no name before the extension, so five characters is the shortest accepted
  // path, as in "a.png".
  if (path.size() <= 4) return false;
  std::string_view ext = path.substr(path.size() - 4);
  // Folds ASCII letters only and ignores the locale, so "shot.PNG" passes everywhere.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return ext[0] == '.' && lower(ext[1]) == 'p' && lower(ext[2]) == 'n' && lower(ext[3]) == 'g';
}

constexpr int kMinSide = 64, kMaxSide = 16384;

bool ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
  // "720x2", which ParseWhole rejects.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!ParseWhole(text.substr(0, x), kMinSide, kMaxSide, w) || !ParseWhole(text.substr(x + 1), kMinSide, kMaxSide, h))
    return false;
  // Assigned only once both sides are valid, so a bad height never leaves a new width behind.
  width = w;
  height = h;
  return true;
}

// Starts from a fresh ParsedOptions, so an error carries default options and not the flags read
// before it.
ParsedOptions Fail(std::string message) {
  ParsedOptions r;
  r.outcome = ParsedOptions::Outcome::Error;
  r.message = "brakka: " + std::move(message);
  return r;
}

}  // namespace

// The defaults and limits in this text are typed by hand. A change to kMinSide, kMaxSide or the
// defaults in ProgramOptions has to be repeated here.
std::string UsageText() {
  return "usage: brakka [options]\n"
         "  --headless         run without a window: fixed 1/60 s frames, no sound; from the\n"
         "                     menu an autopilot plays a whole match and the run ends when\n"
         "                     the menu is back after it\n"
         "  --frames N         stop after N frames (N >= 1); headless runs default to 36000\n"
         "                     (ten minutes) from the menu and 600 in a location; windowed\n"
         "                     runs last until the window closes\n"
         "  --scene INDEX      start in this scene of the build list (default 0, the menu)\n"
         "  --screenshot FILE  write a PNG of the last frame (windowed only)\n"
         "  --size WxH         window size in points, each side 64..16384 (default 1280x720)\n"
         "  --mute             no sound (it keeps its timing)\n"
         "  --touch            play with the on-screen touch controls; the mouse acts as one\n"
         "                     finger and a touch screen's fingers work too (windowed only)\n"
         "  --seed N           seed of the game's random numbers (default 1): equal seeds,\n"
         "                     equal headless runs\n"
         "  --record FILE      write every frame's input, the seed and the scene to FILE\n"
         "  --replay FILE      play the input recorded in FILE (with its seed and scene),\n"
         "                     headless or windowed; it reaches the same match state\n"
         "  --debug            the debug overlay from the start (F3 toggles it in the\n"
         "                     window); headless, its text is printed at the end\n"
         "  --debug-every N    headless: print the debug text every N frames (N >= 1)\n"
         "  --help             show this text\n";
}

ParsedOptions ParseProgramOptions(std::span<const std::string_view> args, int sceneCount) {
  ParsedOptions result;
  ProgramOptions& o = result.options;
  // The option values cannot tell an explicit "--seed 1" from the default 1, so the flags'
  // presence is tracked separately.
  bool seedGiven = false, sceneGiven = false;  // a replay brings its own
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view flag = args[i];
    std::string_view value;
    bool hasValue = false;
    if (flag.starts_with("--")) {
      // Only the first '=' splits, so "--record=a=b.rec" yields the value "a=b.rec".
      if (const size_t eq = flag.find('='); eq != std::string_view::npos) {
        value = flag.substr(eq + 1);
        flag = flag.substr(0, eq);
        hasValue = true;
      }
    }
    const std::string name(flag);
    // Takes the flag's value: after '=' or the next argument.
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) return false;
      // Advancing `i` keeps the loop from reading the value as a flag of its own.
      value = args[++i];
      return true;
    };
    auto noValue = [&]() { return !hasValue; };
    // Reads `value` when called, so it must run after takeValue. "--frames" at the end of the line
    // and "--frames=" both report "none given".
    auto given = [&]() { return value.empty() ? std::string(" (none given)") : " (got '" + std::string(value) + "')"; };
    seedGiven = seedGiven || flag == "--seed";
    sceneGiven = sceneGiven || flag == "--scene";

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return Fail(name + " takes no value");
      result.outcome = ParsedOptions::Outcome::Help;
      // Returns at once: later arguments are not looked at, but an error before --help still wins.
      return result;
    } else if (flag == "--headless") {
      if (!noValue()) return Fail("--headless takes no value");
      o.headless = true;
    } else if (flag == "--mute") {
      if (!noValue()) return Fail("--mute takes no value");
      o.mute = true;
    } else if (flag == "--touch") {
      if (!noValue()) return Fail("--touch takes no value");
      o.touch = true;
    } else if (flag == "--frames") {
      if (!takeValue() || !ParseWhole(value, 1, 100'000'000, o.frames))
        return Fail("--frames needs a whole number of frames from 1 to 100000000, e.g. --frames 600" + given());
    } else if (flag == "--scene") {
      // Without this check an empty list would give the impossible range 0 to -1.
      if (sceneCount <= 0) return Fail("--scene cannot be used: the build list is empty");
      if (!takeValue() || !ParseWhole(value, 0, sceneCount - 1, o.scene))
        return Fail("--scene needs a scene index from 0 to " + std::to_string(sceneCount - 1) + ", e.g. --scene 1" +
                    given());
    } else if (flag == "--screenshot") {
      if (!takeValue() || !EndsWithPng(value))
        return Fail("--screenshot needs a file name ending in .png, e.g. --screenshot shot.png" + given());
      o.screenshot = std::string(value);
    } else if (flag == "--size") {
      if (!takeValue() || !ParseSize(value, o.width, o.height))
        return Fail("--size needs WIDTHxHEIGHT in points, each from " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide) + ", e.g. --size 1280x720" + given());
    } else if (flag == "--seed") {
      // The type is spelled out because the int 0 and the unsigned limit would deduce different
      // types for T.
      if (!takeValue() || !ParseWhole<uint32_t>(value, 0, UINT32_MAX, o.seed))
        return Fail("--seed needs a whole number from 0 to 4294967295, e.g. --seed 42" + given());
    } else if (flag == "--record" || flag == "--replay") {
      // Any text could be a file name, so a leading "--" is refused here; otherwise "--record
      // --mute" would record to a file called "--mute".
      if (!takeValue() || value.empty() || value.starts_with("--"))
        return Fail(name + " needs a file name, e.g. " + name + " match.rec" + given());
      (flag == "--record" ? o.record : o.replay) = std::string(value);
    } else if (flag == "--debug") {
      if (!noValue()) return Fail("--debug takes no value (use --debug-every N for a period)");
      o.debug = true;
    } else if (flag == "--debug-every") {
      if (!takeValue() || !ParseWhole(value, 1, 100'000'000, o.debugEvery))
        return Fail("--debug-every needs a whole number of frames from 1 to 100000000, e.g. --debug-every 60" +
                    given());
      // The periodic text is printed only while the overlay is shown, so a period turns the
      // overlay on as well.
      o.debug = true;
    } else if (flag.starts_with("-")) {
      return Fail("unknown option '" + name + "'; run 'brakka --help' for the list");
    } else {
      return Fail("unexpected argument '" + name + "'; options start with '--' (run 'brakka --help')");
    }
  }
  // An empty string can stand for "not given" because the loop refuses empty file names.
  if (!o.record.empty() && !o.replay.empty())
    return Fail("--record and --replay cannot be used together: a replay plays a recording, it does not make one");
  // --frames stays allowed with a replay: RunProgram uses it to cut the recording short.
  if (!o.replay.empty() && (seedGiven || sceneGiven))
    return Fail(std::string(seedGiven ? "--seed" : "--scene") +
                " cannot be used with --replay: the recording holds the seed and the scene it was made with");
  // The default scene may lie beyond a short build list.
  if (sceneCount > 0 && o.scene >= sceneCount) o.scene = sceneCount - 1;
  return result;
}

}  // namespace Brakka
