#pragma once
// A recording of what a run's input delivered, frame by frame, so that the run
// can be played again and reach the same state. The file is small and binary:
//
//   header   "BRKINPUT", format version (u16), the frame count (u32), the
//            program's version (u8 length + text), the seed (u32), the build-list
//            index of the first scene (i32), the screen size in pixels (2 x f32)
//   frames   per frame a flags byte; a new real frame time (f32) only when it
//            differs from the frame before; the frame's events only when there
//            are any (u16 count, then per event its kind, a mask of the fields
//            that are not zero, and those fields)
//   trailer  "END!" and a CRC-32 of everything before it but the frame count,
//            which is written last and checked against the frames found
//
// Numbers are little-endian. Two kinds of event are kept: what an input source
// handed to the input system (InputEvent) and what the window reported
// (WindowEvent), which the window's bridge translates again on playback.
#include <cstdint>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"
#include "engine/platform/WindowEvent.h"

namespace Engine {

/// What a recording needs to start the same run again.
struct RecordingHeader {
  /// The version of the program that recorded; a replay by another version is
  /// refused, because its frames would not follow the same rules.
  std::string programVersion;
  uint32_t seed = 1;
  /// Build-list index of the first scene.
  int32_t scene = 0;
  /// The input system's screen size when the run started, in pixels.
  Vector2 screenSize{1280, 720};
};

/// One event of a recorded frame.
struct RecordedEvent {
  enum class Origin : uint8_t { Source, Window };
  Origin origin = Origin::Source;
  InputEvent input;    // Origin::Source
  WindowEvent window;  // Origin::Window; for Resized, `position` holds the drawable size
};

namespace Recording {
inline constexpr char Magic[8] = {'B', 'R', 'K', 'I', 'N', 'P', 'U', 'T'};
inline constexpr uint16_t FormatVersion = 1;
/// Bounds that a reader holds every length in the file to.
inline constexpr size_t MaxVersionLength = 64;
inline constexpr size_t MaxEventsPerFrame = 4096;
inline constexpr uint32_t MaxFrames = 100'000'000;
/// Larger files are refused before they are read (about 24 hours of busy input).
inline constexpr uint64_t MaxFileBytes = 512ull << 20;
/// The frame count a recorder writes until it finishes the file.
inline constexpr uint32_t Unfinished = 0xFFFFFFFFu;
}  // namespace Recording

}  // namespace Engine
