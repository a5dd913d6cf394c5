#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/World.h"
#include "input/RecordingCodec.h"

namespace Engine {

namespace {
// Written in pieces of about this size: a frame's few bytes do not each cost a call.
constexpr size_t kFlushBytes = 16 * 1024;
enum : uint8_t { kNewDelta = 1, kHasEvents = 2 };
constexpr size_t kFrameCountOffset = sizeof(Recording::Magic) + 2;  // after the magic and the format version
}  // namespace

InputRecorder::InputRecorder(World& world) : world_(world) {}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::Fail(const std::string& why) {
  if (error_.empty()) error_ = "could not write the input recording '" + path_ + "': " + why;
}

std::string InputRecorder::Open(const std::string& path, const RecordingHeader& header) {
  Finish();
  path_ = path;
  error_.clear();
  frames_ = 0;
  crc_ = 0;
  lastDelta_ = 1.0f / 60.0f;
  buffer_.clear();
  if (header.programVersion.size() > Recording::MaxVersionLength)
    return "the program version '" + header.programVersion + "' is longer than " +
           std::to_string(Recording::MaxVersionLength) + " characters and cannot be recorded";
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "cannot create the input recording '" + path + "': " + std::strerror(errno);

  RecordingCodec::Writer w(buffer_);
  w.Raw(Recording::Magic, sizeof Recording::Magic);
  w.U16(Recording::FormatVersion);
  // The frame count goes right after the version numbers so that Finish can
  // patch it in place; the program version follows.
  w.U32(Recording::Unfinished);
  w.U8(static_cast<uint8_t>(header.programVersion.size()));
  w.Raw(header.programVersion.data(), header.programVersion.size());
  w.U32(header.seed);
  w.I32(header.scene);
  w.F32(header.screenSize.x);
  w.F32(header.screenSize.y);
  // The checksum skips the frame count (see Finish).
  crc_ = RecordingCodec::Crc32(0, buffer_.data(), kFrameCountOffset);
  crc_ = RecordingCodec::Crc32(crc_, buffer_.data() + kFrameCountOffset + 4, buffer_.size() - kFrameCountOffset - 4);
  Flush(false);
  if (!error_.empty()) {
    std::fclose(file_);
    file_ = nullptr;
    return error_;
  }
  return {};
}

void InputRecorder::CaptureWindowEvent(const WindowEvent& e, Vector2 drawableSize) {
  if (!file_) return;
  RecordedEvent r;
  r.origin = RecordedEvent::Origin::Window;
  r.window = e;
  if (e.type == WindowEventType::Resized) r.window.position = drawableSize;
  pending_.push_back(r);
}

void InputRecorder::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  const size_t first = out.size();
  if (inner_) inner_->Poll(frame, out);
  if (!file_) {
    pending_.clear();
    return;
  }
  const size_t count = pending_.size() + (out.size() - first);
  const float delta = world_.Time().realDelta;
  RecordingCodec::Writer w(buffer_);
  uint8_t flags = 0;
  if (delta != lastDelta_) flags |= kNewDelta;
  if (count > 0) flags |= kHasEvents;
  w.U8(flags);
  if (flags & kNewDelta) w.F32(delta);
  lastDelta_ = delta;
  if (count > 0) {
    // A frame beyond the bound (nothing real comes near it) keeps its first events.
    const size_t kept = count < Recording::MaxEventsPerFrame ? count : Recording::MaxEventsPerFrame;
    w.U16(static_cast<uint16_t>(kept));
    size_t written = 0;
    RecordedEvent r;
    r.origin = RecordedEvent::Origin::Source;
    for (size_t i = first; i < out.size() && written < kept; ++i, ++written) {
      r.input = out[i];
      RecordingCodec::WriteEvent(w, r);
    }
    for (size_t i = 0; i < pending_.size() && written < kept; ++i, ++written)
      RecordingCodec::WriteEvent(w, pending_[i]);
  }
  pending_.clear();
  ++frames_;
  if (buffer_.size() >= kFlushBytes) Flush();
}

void InputRecorder::Flush(bool checksum) {
  if (!file_ || buffer_.empty()) return;
  if (checksum) crc_ = RecordingCodec::Crc32(crc_, buffer_.data(), buffer_.size());
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) Fail(std::strerror(errno));
  buffer_.clear();
}

std::string InputRecorder::Finish() {
  if (!file_) return error_;
  Flush();
  // The frame count is patched in place; the checksum leaves those four bytes
  // out (the reader checks the count against the frames it finds instead).
  uint8_t count[4];
  for (int i = 0; i < 4; ++i) count[i] = static_cast<uint8_t>(frames_ >> (8 * i));
  std::vector<uint8_t> trailer;
  RecordingCodec::Writer w(trailer);
  w.Raw("END!", 4);
  w.U32(crc_);
  if (std::fwrite(trailer.data(), 1, trailer.size(), file_) != trailer.size()) Fail(std::strerror(errno));
  if (std::fseek(file_, static_cast<long>(kFrameCountOffset), SEEK_SET) != 0 || std::fwrite(count, 1, 4, file_) != 4)
    Fail(std::strerror(errno));
  if (std::fclose(file_) != 0) Fail(std::strerror(errno));
  file_ = nullptr;
  return error_;
}

}  // namespace Engine
