#pragma once
// Writes a run's input to a recording (InputRecording.h) while the run plays.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"

namespace Engine {

class World;

/// An input source that stands between the input system and the real source
/// (the autopilot, a test's script; none for the window) and writes down every
/// frame's events as that source delivered them, together with the window's
/// events handed to CaptureWindowEvent since the frame before and the frame's
/// real time. Give it to InputSystem::SetSource in place of the real source.
///
/// The file is written as the run goes, through a small buffer: memory does not
/// grow with the length of the run. Finish() completes the file; a recording
/// that was never finished is refused on replay as unfinished.
class InputRecorder final : public InputSource {
 public:
  explicit InputRecorder(World& world);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Creates (or replaces) `path` and writes the header. Returns an empty string,
  /// or what went wrong in words that name the file.
  std::string Open(const std::string& path, const RecordingHeader& header);
  bool IsOpen() const { return file_ != nullptr; }

  /// The source whose events are recorded and passed on; not owned (nullptr: none).
  void SetInner(InputSource* inner) { inner_ = inner; }
  /// A window event of the frame being started, in the order the window reported
  /// it. `drawableSize` is the window's drawable size (kept for Resized).
  void CaptureWindowEvent(const WindowEvent& e, Vector2 drawableSize);

  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

  /// Writes the frame count and the trailer and closes the file. Returns an empty
  /// string, or what went wrong (a full disk). Safe to call twice.
  std::string Finish();
  uint32_t FramesWritten() const { return frames_; }

 private:
  void Flush(bool checksum = true);
  void Fail(const std::string& why);

  World& world_;
  InputSource* inner_ = nullptr;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  std::vector<RecordedEvent> pending_;  // this frame's window events
  std::vector<InputEvent> scratch_;
  std::vector<uint8_t> buffer_;  // bytes not yet written
  uint32_t crc_ = 0;
  uint32_t frames_ = 0;
  float lastDelta_ = 1.0f / 60.0f;
};

}  // namespace Engine
