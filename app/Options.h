#pragma once
// The command line of the brakka program: what to run and how.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Brakka {

struct ProgramOptions {
  /// No window, fixed 1/60 s frames on a simulated clock, silent audio.
  bool headless = false;
  /// Frames to run; 0 runs until the window closes (windowed), or headless the
  /// default of the run's kind (DefaultMatchFrames from the menu, else DefaultHeadlessFrames).
  int frames = 0;
  /// Build-list index of the first scene: 0, the main menu, by default. A headless
  /// run that starts in the menu plays a whole match from it (WholeMatch()).
  int scene = 0;
  /// A PNG written after the last frame (windowed only); empty for none.
  std::string screenshot;
  /// Window size in screen points.
  int width = 1280;
  int height = 720;
  bool mute = false;
  /// The touch panels instead of keyboard and mouse, with the mouse acting as one
  /// finger (windowed only; phones always play by touch).
  bool touch = false;
  /// Seeds Engine::Random; the default makes runs repeat.
  uint32_t seed = 1;

  /// Writes every frame's input, the seed and the first scene to this file; empty for none.
  std::string record;
  /// Plays this recording's input (and its seed and first scene) instead of the
  /// autopilot or the window's; empty for none. The run lasts the recorded frames.
  std::string replay;
  /// The debug overlay from the start (windowed; F3 toggles it); headless, its
  /// text is printed at the end, or every `debugEvery` frames when that is set.
  bool debug = false;
  int debugEvery = 0;

  /// A headless run that starts in a location: ten seconds.
  static constexpr int DefaultHeadlessFrames = 600;
  /// A headless whole match from the menu: at most ten minutes of game time (the
  /// run ends earlier, once the menu is back after the match).
  static constexpr int DefaultMatchFrames = 36000;
  /// Headless from the menu: the autopilot plays a whole match and the run ends
  /// when the menu is back after it.
  bool WholeMatch() const { return headless && scene == 0; }
  /// The frames a run takes at most: `frames`, or the headless default; 0 = until closed.
  int FramesToRun() const {
    if (frames > 0) return frames;
    if (!headless) return 0;
    return scene == 0 ? DefaultMatchFrames : DefaultHeadlessFrames;
  }
};

/// Written into recordings: a replay is refused by any other version, whose
/// frames would not follow the same rules. Raise it with every change to the game.
inline constexpr const char* ProgramVersion = "0.9.0";

struct ParsedOptions {
  enum class Outcome {
    Run,   // options holds what to run
    Help,  // --help: print UsageText() and end with 0
    Error  // message names the flag and what it expects: print it and end with 2
  };
  Outcome outcome = Outcome::Run;
  ProgramOptions options;
  std::string message;
};

/// Reads the arguments after the program's name. Values follow their flag as the
/// next argument or after '=' (--frames 600, --frames=600). `sceneCount` is the
/// length of the build list, which bounds --scene.
ParsedOptions ParseProgramOptions(std::span<const std::string_view> args, int sceneCount);

/// The --help text (ends with a newline).
std::string UsageText();

}  // namespace Brakka
