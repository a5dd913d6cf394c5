/*
 * Translates keys to names, names back to keys, and keys to short labels for display. KeyName and
 * KeyFromName share one table indexed by the enum's value, so a name from the first is understood
 * by the second. KeyLabel has its own wording for some keys and falls back to the table for the
 * rest.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

// In the enum's order; a static_assert below keeps the two in step.
constexpr std::array<std::string_view, KeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Escape", "Space", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period", "Slash",
    "Backslash", "Backquote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter",
};
// A name left out would shift the later ones and leave the last slot empty, so the build stops
// here.
static_assert(kNames.back() == "KeypadEnter" && static_cast<int>(Key::KeypadEnter) == KeyCount - 1,
              "kNames must list every key of the enum, in its order");

// The cast to unsigned char is required: std::tolower is undefined for negative values, which a
// plain char may hold.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// A value outside the table yields "None" instead of reading past its end.
std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

// The search skips slot 0, so "None" and an unknown name both end in Key::None.
Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  return Key::None;
}

// Labels are for display and not for storage: KeyFromName does not know "Esc", and "-" stands for
// both Minus and None.
std::string_view KeyLabel(Key key) {
  switch (key) {
    case Key::Escape: return "Esc";
    case Key::Return: return "Enter";
    case Key::LeftShift: return "L Shift";
    case Key::RightShift: return "R Shift";
    case Key::LeftControl: return "L Ctrl";
    case Key::RightControl: return "R Ctrl";
    case Key::LeftAlt: return "L Alt";
    case Key::RightAlt: return "R Alt";
    case Key::Minus: return "-";
    case Key::Equals: return "=";
    case Key::LeftBracket: return "[";
    case Key::RightBracket: return "]";
    case Key::Semicolon: return ";";
    case Key::Apostrophe: return "'";
    case Key::Comma: return ",";
    case Key::Period: return ".";
    case Key::Slash: return "/";
    case Key::Backslash: return "\\";
    case Key::Backquote: return "`";
    case Key::KeypadEnter: return "Keypad Enter";
    case Key::None: return "-";
    default: break;
  }
  // The digits read as the digit itself.
  const std::string_view name = KeyName(key);
  // "Digit7" has six characters and becomes "7"; "Keypad7" has another prefix and keeps its full
  // name.
  if (name.size() == 6 && name.starts_with("Digit")) return name.substr(5);
  return name;
}

}  // namespace Engine
