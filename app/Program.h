#pragma once
// The brakka program after its command line is read: the world, the window (or
// none), the scenes and the frame loop.
#include <ostream>
#include <vector>

#include "app/Options.h"
#include "engine/core/SceneManager.h"

namespace Brakka {

/// Runs the game as `options` say, with `buildList` as the scenes, and returns
/// the exit code: 0; 1 when a requested screenshot could not be written or the
/// summary or the recording could not be written (said on stderr); 2 when the
/// recording to replay cannot be played or the one to record cannot be created
/// (said on stderr, before anything runs); 128 + the signal when SIGINT or
/// SIGTERM stopped a headless run (130, 143).
///
/// --record: the input source's events of every frame (the autopilot's, or the
/// window's) go to the file with the seed and the first scene. --replay: the
/// file's seed, scene, frame times and input, and no other input (the window
/// still shows the game and closes). --debug: the debug overlay from the start;
/// F3 shows and hides it after any frame.
///
/// Windowed: opens the window; without a display or an OpenGL 3.3 context it
/// logs why once and runs headless instead. Steps the world on the real clock
/// until the window closes or the frames ran out, sleeping toward
/// Time().targetFrameRate when a frame finished early (a vsync that really waits
/// leaves nothing to sleep). Headless: fixed 1/60 s frames, silent audio, an
/// autopilot at the controls; SIGINT or SIGTERM stops it at the end of a frame.
/// A headless run that starts in the menu (scene 0) plays a whole match with the
/// MatchPilot, always connected to the network, and stops once the pilot says
/// the match is over (the menu is back); one that starts in a location plays it
/// with the Autopilot for its frames.
/// Either way it ends by writing the screenshot (if asked for; a relative path
/// is taken from the current folder) and the line "brakka: ran N frames, S
/// simulated seconds", the match summary, for a whole match the lines of
/// MatchReport::MatchLines, and "match state <hash>" to `out`.
int RunProgram(const ProgramOptions& options, std::vector<Engine::SceneEntry> buildList, std::ostream& out);

}  // namespace Brakka
