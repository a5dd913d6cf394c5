#pragma once
// Keys as readable text, for files a player may open (saved bindings) and for
// screens that name a key. The names are the enum's own ("LeftShift", "Digit1",
// "F5"), so a file and the code read the same.
#include <string_view>

#include "engine/input/Key.h"

namespace Engine {

/// The key's name; "None" for Key::None and for values outside the enum.
std::string_view KeyName(Key key);

/// The key named `name`, ignoring case ("leftshift" reads LeftShift); Key::None
/// for text that names no key, "None" itself included, so callers can tell a bad
/// entry from a real key by comparing with Key::None.
Key KeyFromName(std::string_view name);

/// A short label for screens: "Shift" for LeftShift, "1" for Digit1, "Esc", ...
/// Not unique (LeftShift and RightShift read "L Shift" and "R Shift"); never parse it.
std::string_view KeyLabel(Key key);

}  // namespace Engine
