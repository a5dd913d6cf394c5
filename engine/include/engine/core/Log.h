#pragma once
// One logger for the engine and the game. Many lines are fixed word for word
// (gameplay code and tests compare them), so the text is written as given.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view t) { Write(LogLevel::Debug, t); }
inline void Info(std::string_view t) { Write(LogLevel::Info, t); }
inline void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
inline void Error(std::string_view t) { Write(LogLevel::Error, t); }

/// Lines below this level are dropped before formatting reaches the sink. The
/// default shows Info and up; `Debug` lines are for per-frame traces.
void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
inline bool Enabled(LogLevel l) { return l >= MinimumLevel(); }
}  // namespace Log

/// Collects every line written while it lives (at every level, even below the
/// minimum) instead of printing it. Captures nest: the innermost one receives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  /// How many lines at `level` equal `text` exactly.
  int Count(LogLevel level, std::string_view text) const;
  /// How many lines at `level` contain `part`.
  int CountContaining(LogLevel level, std::string_view part) const;
  int CountAt(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
};

}  // namespace Engine
