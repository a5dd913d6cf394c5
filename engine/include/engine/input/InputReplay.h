#pragma once
// Plays a recording (InputRecording.h) back into the input system.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "engine/input/InputSource.h"

namespace Engine {

/// A recording read whole and checked before the run starts, and the input
/// source that delivers its frames again: the k-th poll delivers the k-th
/// recorded frame's source events, and hands its window events to the window
/// sink (the window's bridge, which translates them as it did when they
/// happened). After the last frame it delivers nothing.
///
///   InputReplay::Loaded loaded = InputReplay::Load(path, version);
///   if (!loaded.replay) { print(loaded.error); exit 2; }
class InputReplay final : public InputSource {
 public:
  struct Loaded {
    std::unique_ptr<InputReplay> replay;
    /// Empty on success; otherwise one sentence naming the file and the fault
    /// (missing, not a recording, another format or program version, cut short,
    /// a length beyond its bound, a value out of range, a wrong checksum).
    std::string error;
  };
  /// Reads `path`. Every length read from the file is checked against its bound
  /// and against what is left of the file before anything is kept, so a damaged
  /// file is refused with a reason, never followed. `programVersion` must equal
  /// the recorded one.
  static Loaded Load(const std::string& path, const std::string& programVersion);

  const RecordingHeader& Header() const { return header_; }
  uint32_t FrameCount() const { return static_cast<uint32_t>(frames_.size()); }
  /// The real frame time recorded for frame `index` (0-based); 1/60 s past the end.
  float FrameDelta(uint32_t index) const;
  /// Frames delivered so far.
  uint32_t FramesPlayed() const { return next_; }
  bool Finished() const { return next_ >= frames_.size(); }

  /// Receives the recorded window events (nullptr: they are dropped).
  using WindowSink = std::function<void(const WindowEvent&, Vector2 drawableSize)>;
  void SetWindowSink(WindowSink sink) { windowSink_ = std::move(sink); }

  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

 private:
  struct Frame {
    float delta;
    uint32_t first, count;  // into events_
  };
  friend struct ReplayReader;
  RecordingHeader header_;
  std::vector<Frame> frames_;
  std::vector<RecordedEvent> events_;
  uint32_t next_ = 0;
  WindowSink windowSink_;
};

}  // namespace Engine
