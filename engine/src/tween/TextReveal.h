#pragma once
// Counting and cutting text for the "typed in" tween. Characters are UTF-8 code
// points; rich-text tags (<b>, </color>, <size=20>) are not characters: they
// count as nothing and are never cut in half.
#ifndef BRAKKA_ENGINE_INTERNALS
#error "this header is private to the engine: include the public ones under engine/include/engine/ instead"
#endif
#include <cstddef>
#include <string_view>

namespace Engine::TextReveal {

/// The characters a reader sees.
int VisibleCount(std::string_view text);
/// The byte length of the prefix that shows the first `count` visible characters,
/// together with any tags right after them (so closing tags follow the last one).
size_t PrefixBytes(std::string_view text, int count);

}  // namespace Engine::TextReveal
