#pragma once
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <string_view>

namespace Engine {

/// The code point at text[i], moving i past it. Broken sequences read as U+FFFD
/// one byte at a time, so any input terminates.
inline char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + size_t(extra) >= text.size()) {  // cut short at the end
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + size_t(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

}  // namespace Engine
