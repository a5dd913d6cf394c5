/*
 * Writes messages to the console by level, or into a LogCapture while one exists. The innermost
 * capture takes every message, whatever the minimum level, and nothing is printed meanwhile.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {
namespace {
LogLevel g_minimum = LogLevel::Info;
LogCapture* g_capture = nullptr;

const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    return;
  }
  if (level < g_minimum) return;
  std::FILE* out = level >= LogLevel::Warning ? stderr : stdout;
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(out, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
// Reports Debug during a capture because Write then drops nothing.
LogLevel Log::MinimumLevel() { return g_capture ? LogLevel::Debug : g_minimum; }

// Captures nest through outer_, so they have to be destroyed in reverse order of creation, as
// locals are.
LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = outer_; }

// Counts exact matches of the whole text; CountContaining accepts a part of it.
int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) n += (l.level == level && l.text == text);
  return n;
}
int LogCapture::CountContaining(LogLevel level, std::string_view part) const {
  int n = 0;
  for (const auto& l : lines_) n += (l.level == level && l.text.find(part) != std::string::npos);
  return n;
}
int LogCapture::CountAt(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += (l.level == level);
  return n;
}

}  // namespace Engine
