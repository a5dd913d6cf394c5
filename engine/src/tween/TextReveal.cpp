#include "tween/TextReveal.h"

namespace Engine::TextReveal {
namespace {

// A tag runs from '<' to the next '>'. A '<' without a closing '>' is plain text.
size_t TagEnd(std::string_view text, size_t at) {
  if (text[at] != '<') return at;
  const size_t close = text.find('>', at + 1);
  return close == std::string_view::npos ? at : close + 1;
}

size_t CodePointEnd(std::string_view text, size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// Skips the tags starting at `at`.
size_t SkipTags(std::string_view text, size_t at) {
  while (at < text.size()) {
    const size_t end = TagEnd(text, at);
    if (end == at) break;
    at = end;
  }
  return at;
}

}  // namespace

int VisibleCount(std::string_view text) {
  int count = 0;
  for (size_t at = SkipTags(text, 0); at < text.size(); at = SkipTags(text, CodePointEnd(text, at))) ++count;
  return count;
}

size_t PrefixBytes(std::string_view text, int count) {
  size_t at = SkipTags(text, 0);
  if (count <= 0) return 0;
  for (int shown = 0; at < text.size() && shown < count; ++shown) at = SkipTags(text, CodePointEnd(text, at));
  return at;
}

}  // namespace Engine::TextReveal
