/*
 * Converts recorded input events to bytes and back, and computes the checksum. WriteEvent and
 * ReadEvent are mirror images: the mask bits and the order of the fields must match in both, so a
 * change to one needs the same change in the other. Source events and window events have separate
 * masks. ReadEvent reports damage through the Reader, which the caller has to check afterwards.
 */
#include "input/RecordingCodec.h"

#include <array>

namespace Engine::RecordingCodec {

namespace {

// Precomputes the effect of eight single-bit steps for every byte value. For 128, seven shifts
// leave 1 and the eighth step turns that into 0xEDB88320, which becomes entry 128.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrc = MakeCrcTable();

// Field bits of a source event.
enum : uint16_t {
  // These bits are part of the stored format: renumbering them changes the meaning of existing
  // recordings.
  kKey = 1 << 0,
  kButton = 1 << 1,
  kTouch = 1 << 2,
  kPosX = 1 << 3,
  kPosY = 1 << 4,
  kDeltaX = 1 << 5,
  kDeltaY = 1 << 6,
  // All seven bits above, 0x7F. ReadEvent refuses anything outside it, so a new field must widen
  // it too.
  kInputFields = (1 << 7) - 1,
};
// Field bits of a window event.
enum : uint16_t {
  kScancode = 1 << 0,
  kRepeat = 1 << 1,  // no payload: the bit is the value
  kWButton = 1 << 2,
  kClicks = 1 << 3,
  kSynthetic = 1 << 4,  // no payload
  kFinger = 1 << 5,
  kPressure = 1 << 6,
  kWPosX = 1 << 7,
  kWPosY = 1 << 8,
  kWDeltaX = 1 << 9,
  kWDeltaY = 1 << 10,
  kWheelX = 1 << 11,
  kWheelY = 1 << 12,
  kText = 1 << 13,
  kWindowFields = (1 << 14) - 1,
};

// Types past the last one this build knows are refused as damage.
constexpr uint8_t kLastInputType = static_cast<uint8_t>(InputEventType::ReleaseAll);
// Has to name the last window event type; one added after it would be refused on reading until
// this line moves.
constexpr uint8_t kLastWindowType = static_cast<uint8_t>(WindowEventType::Quit);

}  // namespace

// The inversion on entry undoes the one on exit, so data can be summed in pieces: start with 0 and
// pass each result into the next call. A size of 0 returns crc unchanged.
uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = kCrc[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Zero fields are left out and come back as the reader's defaults. A key press with nothing but
// its key takes 4 bytes: one for the type, two for the mask and one for the key.
void WriteEvent(Writer& w, const RecordedEvent& e) {
  if (e.origin == RecordedEvent::Origin::Source) {
    const InputEvent& x = e.input;
    uint16_t mask = 0;
    if (x.key != Key::None) mask |= kKey;
    if (x.button != 0) mask |= kButton;
    if (x.touchId != 0) mask |= kTouch;
    if (x.position.x != 0) mask |= kPosX;
    if (x.position.y != 0) mask |= kPosY;
    if (x.delta.x != 0) mask |= kDeltaX;
    if (x.delta.y != 0) mask |= kDeltaY;
    w.U8(static_cast<uint8_t>(x.type));
    w.U16(mask);
    if (mask & kKey) w.U8(static_cast<uint8_t>(x.key));
    if (mask & kButton) w.I32(x.button);
    if (mask & kTouch) w.I32(x.touchId);
    if (mask & kPosX) w.F32(x.position.x);
    if (mask & kPosY) w.F32(x.position.y);
    if (mask & kDeltaX) w.F32(x.delta.x);
    if (mask & kDeltaY) w.F32(x.delta.y);
    return;
  }
  const WindowEvent& x = e.window;
  // The bound keeps the scan inside the array even if the text has no terminator, and caps the
  // length at what ReadEvent accepts.
  const size_t textLength = strnlen(x.text, sizeof x.text - 1);
  uint16_t mask = 0;
  if (x.scancode != 0) mask |= kScancode;
  if (x.repeat) mask |= kRepeat;
  if (x.button != 0) mask |= kWButton;
  if (x.clicks != 0) mask |= kClicks;
  if (x.synthetic) mask |= kSynthetic;
  if (x.fingerId != 0) mask |= kFinger;
  if (x.pressure != 0) mask |= kPressure;
  if (x.position.x != 0) mask |= kWPosX;
  if (x.position.y != 0) mask |= kWPosY;
  if (x.delta.x != 0) mask |= kWDeltaX;
  if (x.delta.y != 0) mask |= kWDeltaY;
  if (x.wheel.x != 0) mask |= kWheelX;
  if (x.wheel.y != 0) mask |= kWheelY;
  if (textLength > 0) mask |= kText;
  w.U8(static_cast<uint8_t>(WindowOrigin | static_cast<uint8_t>(x.type)));
  w.U16(mask);
  if (mask & kScancode) w.I32(x.scancode);
  if (mask & kWButton) w.I32(x.button);
  if (mask & kClicks) w.I32(x.clicks);
  if (mask & kFinger) w.I64(x.fingerId);
  if (mask & kPressure) w.F32(x.pressure);
  if (mask & kWPosX) w.F32(x.position.x);
  if (mask & kWPosY) w.F32(x.position.y);
  if (mask & kWDeltaX) w.F32(x.delta.x);
  if (mask & kWDeltaY) w.F32(x.delta.y);
  if (mask & kWheelX) w.F32(x.wheel.x);
  if (mask & kWheelY) w.F32(x.wheel.y);
  if (mask & kText) {
    w.U8(static_cast<uint8_t>(textLength));
    w.Raw(x.text, textLength);
  }
}

void ReadEvent(Reader& r, RecordedEvent& e) {
  const size_t start = r.Offset();
  const uint8_t kind = r.U8();
  const uint16_t mask = r.U16();
  // Failed reads return 0, which would pass for a real type and an empty mask, so stop before
  // decoding them.
  if (!r.Ok()) return;
  const auto damaged = [&](const std::string& what) {
    r.Fail(what + " in the event at byte " + std::to_string(start));
  };
  if (!(kind & WindowOrigin)) {
    e.origin = RecordedEvent::Origin::Source;
    InputEvent& x = e.input;
    // Fields missing from the mask are not touched below, so old contents of a reused event must
    // be cleared first.
    x = InputEvent{};
    if (kind > kLastInputType) return damaged("an unknown input event type " + std::to_string(kind));
    // The size of an unknown field is not known, so it can't be skipped and the rest of the bytes
    // would be misread.
    if (mask & ~kInputFields) return damaged("unknown field bits");
    x.type = static_cast<InputEventType>(kind);
    if (mask & kKey) {
      const uint8_t key = r.U8();
      if (r.Ok() && key >= KeyCount) return damaged("an unknown key code " + std::to_string(key));
      x.key = static_cast<Key>(key);
    }
    // No check is needed after each read: once one fails, the later ones return 0 without
    // advancing, and the first fault is kept.
    if (mask & kButton) x.button = r.I32();
    if (mask & kTouch) x.touchId = r.I32();
    if (mask & kPosX) x.position.x = r.F32();
    if (mask & kPosY) x.position.y = r.F32();
    if (mask & kDeltaX) x.delta.x = r.F32();
    if (mask & kDeltaY) x.delta.y = r.F32();
    return;
  }
  e.origin = RecordedEvent::Origin::Window;
  WindowEvent& x = e.window;
  x = WindowEvent{};
  // Strips the origin bit, so a kind of 0x83 is window type 3.
  const uint8_t type = kind & static_cast<uint8_t>(~WindowOrigin);
  if (type > kLastWindowType) return damaged("an unknown window event type " + std::to_string(type));
  if (mask & ~kWindowFields) return damaged("unknown field bits");
  x.type = static_cast<WindowEventType>(type);
  x.repeat = (mask & kRepeat) != 0;
  x.synthetic = (mask & kSynthetic) != 0;
  if (mask & kScancode) x.scancode = r.I32();
  if (mask & kWButton) x.button = r.I32();
  if (mask & kClicks) x.clicks = r.I32();
  if (mask & kFinger) x.fingerId = r.I64();
  if (mask & kPressure) x.pressure = r.F32();
  if (mask & kWPosX) x.position.x = r.F32();
  if (mask & kWPosY) x.position.y = r.F32();
  if (mask & kWDeltaX) x.delta.x = r.F32();
  if (mask & kWDeltaY) x.delta.y = r.F32();
  if (mask & kWheelX) x.wheel.x = r.F32();
  if (mask & kWheelY) x.wheel.y = r.F32();
  if (mask & kText) {
    // Makes a cut-short message name the text; the name stays in use until the next call to
    // Reading.
    r.Reading("an event's text");
    const uint8_t length = r.U8();
    // The writer sets kText only for a non-empty text, so a length of 0 is damage. The upper limit
    // keeps the copy inside the array, with one byte left for the terminator.
    if (r.Ok() && (length == 0 || length >= sizeof x.text))
      return damaged("a text length of " + std::to_string(length) + " (at most " + std::to_string(sizeof x.text - 1) +
                     ")");
    r.Raw(x.text, length);
    x.text[sizeof x.text - 1] = '\0';
  }
}

}  // namespace Engine::RecordingCodec
