#pragma once
// Keyboard keys by physical meaning, independent of any windowing library. The
// window maps its own key codes onto these; scripted input uses them directly.
#include <cstdint>

namespace Engine {

enum class Key : uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Escape, Space, Return, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  Insert, Delete, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash,
  Backslash, Backquote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter,
  Count  // not a key: the number of codes above
};

inline constexpr int KeyCount = static_cast<int>(Key::Count);

/// The digit key for 0..9 (Key::None for anything else).
constexpr Key DigitKey(int digit) {
  return digit >= 0 && digit <= 9 ? static_cast<Key>(static_cast<int>(Key::Digit0) + digit) : Key::None;
}

/// Mouse buttons as the input state counts them.
namespace MouseButton {
inline constexpr int Left = 0;
inline constexpr int Right = 1;
inline constexpr int Middle = 2;
inline constexpr int Count = 3;
}  // namespace MouseButton

}  // namespace Engine
