#pragma once
// Bytes of an input recording: little-endian numbers, the CRC-32 of the file,
// and one event as its kind, a mask of its non-zero fields and those fields.
// Private to the recorder and the replay.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"
#include "engine/input/Key.h"

namespace Engine::RecordingCodec {

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size);

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { Bytes(&v, 2); }
  void U32(uint32_t v) { Bytes(&v, 4); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I64(int64_t v) {
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    U32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
  }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }

 private:
  void Bytes(const void* v, size_t n) {
    // Little-endian whatever the machine: write byte by byte from the value.
    uint64_t x = 0;
    std::memcpy(&x, v, n);
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(x >> (8 * i)));
  }
  std::vector<uint8_t>& out_;
};

/// Reads from a byte range; the first read past the end, or a value a caller
/// refuses with Fail, stops every later read and keeps the first fault.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Ok() const { return fault_.empty(); }
  const std::string& Fault() const { return fault_; }
  size_t Offset() const { return at_; }
  size_t Left() const { return size_ - at_; }
  /// Names what is being read, for the message when the file ends inside it.
  void Reading(const char* what) { what_ = what; }
  void Fail(const std::string& why) {
    if (fault_.empty()) fault_ = why;
  }

  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int64_t I64() { return static_cast<int64_t>(Take(8)); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    if (Ok() && !std::isfinite(v)) Fail("a number that is not finite at byte " + std::to_string(at_ - 4));
    return Ok() ? v : 0.0f;
  }
  /// Copies `size` bytes (already bounded by the caller).
  bool Raw(void* out, size_t size) {
    if (!Need(size)) return false;
    std::memcpy(out, data_ + at_, size);
    at_ += size;
    return true;
  }

 private:
  bool Need(size_t n) {
    if (!Ok()) return false;
    if (n > Left()) {
      Fail(std::string("it is cut short: it ends at byte ") + std::to_string(size_) + ", in the middle of " + what_);
      return false;
    }
    return true;
  }
  uint64_t Take(size_t n) {
    if (!Need(n)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[at_ + i]) << (8 * i);
    at_ += n;
    return v;
  }
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  const char* what_ = "the file";
  std::string fault_;
};

// The first byte of an event: the high bit marks a window event, the rest is its type.
inline constexpr uint8_t WindowOrigin = 0x80;

void WriteEvent(Writer& w, const RecordedEvent& e);
/// Reads one event; on a fault `r` holds it and `e` is partly filled.
void ReadEvent(Reader& r, RecordedEvent& e);

}  // namespace Engine::RecordingCodec
