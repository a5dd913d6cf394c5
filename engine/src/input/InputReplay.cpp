/*
 * Loads a recorded input file whole into memory, then plays its events back one frame per Poll.
 * Load reads the bytes and passes them to ReplayReader, which walks header, frames and trailer in
 * file order and stops at the first fault with a text that describes it. A replay is handed out
 * only when the whole file has passed, checksum included. Events sit in one flat array and each
 * frame names its slice of it; next_ marks the frame the next Poll plays.
 */
#include "engine/input/InputReplay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "input/RecordingCodec.h"

namespace Engine {

namespace {
enum : uint8_t { kNewDelta = 1, kHasEvents = 2, kFrameFlags = kNewDelta | kHasEvents };
// The magic and the two-byte format version come before the frame count.
constexpr size_t kFrameCountOffset = sizeof(Recording::Magic) + 2;
// The delta in force until a frame stores its own; the recorder starts from the same value, so the
// two must agree.
constexpr float kDefaultDelta = 1.0f / 60.0f;
std::string Bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }
std::string Events(size_t n) { return std::to_string(n) + (n == 1 ? " event" : " events"); }
}  // namespace

// Reads a recording into an InputReplay; a friend of it.
struct ReplayReader {
  // Returns an empty string on success, otherwise a clause that Load puts after "cannot replay"
  // and the path. Values are judged only while r.Ok() holds, so a file that ran out is reported as
  // the reader's fault and not as a bad value. On failure the replay may be partly filled and must
  // be discarded.
  static std::string Read(const std::vector<uint8_t>& bytes, const std::string& programVersion, InputReplay& replay) {
    using RecordingCodec::Reader;
    Reader r(bytes.data(), bytes.size());
    r.Reading("the header");
    char magic[sizeof Recording::Magic] = {};
    r.Raw(magic, sizeof magic);
    if (r.Ok() && std::memcmp(magic, Recording::Magic, sizeof magic) != 0)
      return "it is not an input recording (it does not start with the recording's mark)";
    // Checked before anything further is read, since the layout of the rest depends on the format.
    const uint16_t format = r.U16();
    if (r.Ok() && format != Recording::FormatVersion)
      return "it is in recording format " + std::to_string(format) + "; this program reads format " +
             std::to_string(Recording::FormatVersion);
    const uint32_t frameCount = r.U32();
    if (r.Ok() && frameCount == Recording::Unfinished)
      return "the recording was never finished (the program that wrote it stopped before closing it)";
    if (r.Ok() && frameCount > Recording::MaxFrames)
      return "it claims " + std::to_string(frameCount) + " frames, more than the " +
             std::to_string(Recording::MaxFrames) + " a recording may hold: the file is damaged";
    // Every frame takes at least its flags byte: a count beyond the bytes left is damage.
    if (r.Ok() && frameCount > r.Left())
      return "it claims " + std::to_string(frameCount) + " frames but holds only " + std::to_string(r.Left()) +
             " bytes after its header: the file is cut short or damaged";
    const uint8_t versionLength = r.U8();
    if (r.Ok() && versionLength > Recording::MaxVersionLength)
      return "its program version is " + std::to_string(versionLength) + " bytes long, more than the " +
             std::to_string(Recording::MaxVersionLength) + " allowed: the file is damaged";
    // The length is used only if it was really read.
    std::string version(r.Ok() ? versionLength : 0, '\0');
    r.Raw(version.data(), version.size());
    RecordingHeader& h = replay.header_;
    h.programVersion = version;
    h.seed = r.U32();
    h.scene = r.I32();
    h.screenSize.x = r.F32();
    h.screenSize.y = r.F32();
    if (!r.Ok()) return r.Fault();
    // The version is judged once the header is whole, so that a file cut short
    // inside its header is reported as such rather than as another version.
    if (version != programVersion)
      return "it was recorded by brakka " + (version.empty() ? std::string("of no version") : version) +
             " and this is brakka " + programVersion + ": a replay repeats only on the build that recorded it";
    if (h.scene < 0) return "its first scene index " + std::to_string(h.scene) + " is negative: the file is damaged";
    if (h.screenSize.x < 1 || h.screenSize.y < 1 || h.screenSize.x > 65536 || h.screenSize.y > 65536)
      return "its screen size is out of range: the file is damaged";

    // frameCount was checked against the bytes left, so a damaged count cannot ask for more
    // entries than the file has bytes.
    replay.frames_.reserve(frameCount);
    // Carried from frame to frame: for deltas of 1/60, 1/60 and 1/30 only the third frame stores a
    // value.
    float delta = kDefaultDelta;
    for (uint32_t f = 0; f < frameCount; ++f) {
      const std::string frameName = "frame " + std::to_string(f + 1) + " of " + std::to_string(frameCount);
      r.Reading("a frame");
      const size_t at = r.Offset();
      const uint8_t flags = r.U8();
      // Any bit besides the two known ones is refused, as data of unknown length might follow it:
      // flags of 4 leave 4 after the mask.
      if (r.Ok() && (flags & ~kFrameFlags))
        return "it has unknown frame flags at byte " + std::to_string(at) + " (" + frameName + "): the file is damaged";
      if (flags & kNewDelta) {
        delta = r.F32();
        if (r.Ok() && delta < 0) return "it has a negative frame time in " + frameName + ": the file is damaged";
      }
      // first is the index the frame's next event will get. Frames with 2, 0 and 3 events start at
      // 0, 2 and 2.
      InputReplay::Frame frame{delta, static_cast<uint32_t>(replay.events_.size()), 0};
      if (flags & kHasEvents) {
        const size_t countAt = r.Offset();
        const uint16_t count = r.U16();
        // A count of zero is damage too, because a frame without events leaves kHasEvents unset.
        if (r.Ok() && (count == 0 || count > Recording::MaxEventsPerFrame))
          return "it says " + frameName + " holds " + Events(count) + " at byte " + std::to_string(countAt) +
                 "; a frame holds 1 to " + std::to_string(Recording::MaxEventsPerFrame) + ": the file is damaged";
        // Each event takes at least its kind and mask.
        if (r.Ok() && size_t(count) * 3 > r.Left())
          return "it says " + frameName + " holds " + Events(count) + " at byte " + std::to_string(countAt) +
                 " but only " + Bytes(r.Left()) + " are left: the file is cut short or damaged";
        r.Reading("an event");
        for (uint16_t i = 0; i < count && r.Ok(); ++i) {
          RecordedEvent e;
          RecordingCodec::ReadEvent(r, e);
          if (r.Ok()) replay.events_.push_back(e);
        }
        frame.count = count;
      }
      // Catches a failure anywhere in the frame, its events included, before the frame is stored.
      if (!r.Ok()) return r.Fault() + " (" + frameName + ")";
      replay.frames_.push_back(frame);
    }
    r.Reading("the trailer");
    // Taken before the end mark is read: this is also where the checksummed bytes end.
    const size_t trailerAt = r.Offset();
    char end[4] = {};
    r.Raw(end, 4);
    const uint32_t crc = r.U32();
    if (!r.Ok()) return r.Fault();
    if (std::memcmp(end, "END!", 4) != 0)
      return "its frames do not end where its frame count says (no end mark at byte " + std::to_string(trailerAt) +
             "): the file is damaged";
    if (r.Left() != 0) return "it has " + Bytes(r.Left()) + " after its end mark: the file is damaged";
    // The sum runs in two parts around the four bytes of the frame count, which the recorder
    // patches in after its checksum is complete. The end mark and the stored checksum are not
    // covered either.
    uint32_t actual = RecordingCodec::Crc32(0, bytes.data(), kFrameCountOffset);
    actual = RecordingCodec::Crc32(actual, bytes.data() + kFrameCountOffset + 4, trailerAt - kFrameCountOffset - 4);
    if (actual != crc) return "its checksum does not match its contents: the file is damaged";
    return {};
  }
};

InputReplay::Loaded InputReplay::Load(const std::string& path, const std::string& programVersion) {
  Loaded result;
  const auto fail = [&](const std::string& why) {
    result.error = "cannot replay '" + path + "': " + why + ".";
    // result is captured by reference, so a plain return would copy it; the move hands it over.
    return std::move(result);
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return fail("there is no such file");
  if (!std::filesystem::is_regular_file(status)) return fail("it is not a regular file");
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("its size cannot be read (" + ec.message() + ")");
  // Checked before the buffer below is allocated at the file's size.
  if (size > Recording::MaxFileBytes)
    return fail("it is " + std::to_string(size >> 20) + " MiB, more than a recording may be (" +
                std::to_string(Recording::MaxFileBytes >> 20) + " MiB)");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(std::string("it cannot be opened (") + std::strerror(errno) + ")");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) return fail("it cannot be read");
  // This must follow the read, as size was taken before the file was opened.
  bytes.resize(got);  // a file that shrank while read is judged by what was there
  if (bytes.empty()) return fail("it is empty");

  auto replay = std::unique_ptr<InputReplay>(new InputReplay());
  // On a fault the partly filled replay is destroyed here; result.replay is set only after Read
  // has accepted everything.
  if (std::string why = ReplayReader::Read(bytes, programVersion, *replay); !why.empty()) return fail(why);
  result.replay = std::move(replay);
  return result;
}

// Past the last frame the default of 1/60 is returned, so the caller still gets a usable step.
float InputReplay::FrameDelta(uint32_t index) const {
  return index < frames_.size() ? frames_[index].delta : kDefaultDelta;
}

// The frame number is ignored: each call plays the next recorded frame, so Poll must run once per
// frame to stay in step. After the last frame it adds nothing.
void InputReplay::Poll(uint64_t /*frame*/, std::vector<InputEvent>& out) {
  if (next_ >= frames_.size()) return;
  const Frame& f = frames_[next_++];
  for (uint32_t i = f.first; i < f.first + f.count; ++i) {
    const RecordedEvent& e = events_[i];
    if (e.origin == RecordedEvent::Origin::Source) {
      out.push_back(e.input);
    } else if (windowSink_) {
      // For a resize the recorder stored the drawable size in position, so that is passed as the
      // size; other window events get the size from the header. Without a sink, window events are
      // dropped.
      windowSink_(e.window, e.window.type == WindowEventType::Resized ? e.window.position : header_.screenSize);
    }
  }
}

}  // namespace Engine
