#include "engine/prefs/Preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string ErrnoText(int err) { return std::strerror(err); }

// A settings file is a few hundred bytes; anything near this is not one of ours,
// and reading it whole would only cost memory.
constexpr size_t kMaxFileBytes = 1 << 20;
// The store's values are flat; the entries it keeps for others nest a little.
// Deeper text is refused before it reaches the parser, whose printing and
// freeing of a value recurse once per level.
constexpr int kMaxNesting = 64;

// What stands at a path, for a message, when it is not a regular file.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads a regular file of at most kMaxFileBytes. Anything else is refused before
// a byte is read: the open does not block (a FIFO would wait for a writer) and
// the kind is checked on the opened descriptor, so a swap between the checks
// cannot slip a device in.
ReadResult ReadSettingsFile(const fs::path& path, std::string& out, int& err, mode_t& mode) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    err = errno;
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  mode = st.st_mode;
  if (!S_ISREG(st.st_mode)) return ReadResult::NotRegular;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    err = errno;
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    mode = st.st_mode;
    ::close(fd);
    return ReadResult::NotRegular;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > kMaxFileBytes) {  // grew while being read
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

// The deepest nesting of arrays and objects in JSON text, counted outside
// strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A value for a log line: long ones are cut, so a large entry cannot flood the log.
std::string Excerpt(const Json& item) {
  std::string text = item.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The parse message without the library's "[json.exception...] " tag.
std::string JsonProblem(const Json::exception& e) {
  std::string_view what = e.what();
  if (size_t end = what.find("] "); what.starts_with("[json.exception") && end != what.npos)
    what.remove_prefix(end + 2);
  return std::string(what);
}

// A float written with the fewest digits that read back as the same float, so the
// file shows 0.1 rather than 0.10000000149011612.
Json FloatToJson(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return static_cast<double>(value);
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

fs::path AsidePathFor(const fs::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path.string() + ".corrupt-" + stamp;
  // Two damaged files within one second must not overwrite each other's copy.
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

}  // namespace

Preferences::Preferences(fs::path file) : path_(file.empty() ? DefaultPath() : std::move(file)) {
  if (path_.empty()) {
    Log::Error(
        "Preferences: no home folder is known (HOME is not set), so preferences are kept for this run "
        "only; set BRAKKA_PREFERENCES to a file path to keep them.");
    return;
  }
  Load();
}

Preferences::~Preferences() {
  if (dirty_) Save();
}

Preferences& Preferences::Global() {
  static Preferences store;
  return store;
}

fs::path Preferences::DefaultPath() {
  if (const char* file = std::getenv("BRAKKA_PREFERENCES"); file && *file) return file;
  const fs::path tail = fs::path("brakka") / "preferences.json";
  // By the XDG rules an empty or relative XDG_CONFIG_HOME counts as unset.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config / tail;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty()) return {};
  return fs::path(home) / ".config" / tail;
}

void Preferences::Load() {
  std::string text;
  int err = 0;
  mode_t mode = 0;
  switch (ReadSettingsFile(path_, text, err, mode)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: return;  // first run
    case ReadResult::NotRegular: Refuse(std::string("is ") + KindOf(mode) + ", not a regular file"); return;
    case ReadResult::TooLarge:
      SetAside("is larger than the " + std::to_string(kMaxFileBytes >> 20) +
               " MiB a preference file may hold (it holds a few hundred bytes)");
      return;
    case ReadResult::Failed: Refuse("could not be read (" + ErrnoText(err) + ")"); return;
  }
  if (NestingDepth(text, kMaxNesting) > kMaxNesting) {
    SetAside("nests values more than " + std::to_string(kMaxNesting) +
             " levels deep, which no preference file does");
    return;
  }
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    SetAside("is not valid JSON (" + JsonProblem(e) + ")");
    return;
  }
  if (!doc.is_object()) {
    SetAside(std::string("holds a JSON ") + doc.type_name() + " where an object of preferences belongs");
    return;
  }
  for (auto& [key, item] : doc.items()) {
    if (item.is_string()) {
      values_.emplace(key, item.get<std::string>());
      continue;
    }
    if (item.is_number_integer()) {
      const bool fits = item.is_number_unsigned()
                            ? item.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                            : (item.get<int64_t>() >= std::numeric_limits<int>::min() &&
                               item.get<int64_t>() <= std::numeric_limits<int>::max());
      if (fits) {
        values_.emplace(key, static_cast<int>(item.get<int64_t>()));
        continue;
      }
    } else if (item.is_number_float()) {
      const double d = item.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        values_.emplace(key, static_cast<float>(d));
        continue;
      }
    }
    Log::Warning("Preferences: " + Quoted(path_) + " holds " + Excerpt(item) + " for \"" + key +
                 "\", which is not a string, a float or an integer; the key is ignored.");
    foreign_.emplace(key, item.dump());
  }
}

void Preferences::Refuse(const std::string& what) {
  readOnly_ = true;
  Log::Error("Preferences: " + Quoted(path_) + " " + what +
             ". Using defaults and saving nothing this run; it is left as it is. Point BRAKKA_PREFERENCES "
             "at a regular file, or move what stands there, to keep preferences again.");
}

void Preferences::SetAside(const std::string& what) {
  // Only ever a regular file: a device or pipe named by mistake must not be renamed.
  struct stat st{};
  if (::lstat(path_.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
    Refuse(what);
    return;
  }
  const fs::path aside = AsidePathFor(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    readOnly_ = true;
    Log::Error("Preferences: " + Quoted(path_) + " " + what + ", and it could not be moved aside (" +
               ec.message() + "). Using defaults; the file is left as it is and nothing will be saved "
               "this run. Move or mend it to keep preferences again.");
    return;
  }
  Log::Error("Preferences: " + Quoted(path_) + " " + what + ". It was moved to " + Quoted(aside) +
             " and the defaults are used; the next save writes a fresh file.");
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

template <class T>
void Preferences::Put(std::string_view key, T value) {
  if (auto f = foreign_.find(key); f != foreign_.end()) {
    foreign_.erase(f);
    dirty_ = true;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Value(std::move(value)));
    dirty_ = true;
  } else if (const T* old = std::get_if<T>(&it->second); !old || !(*old == value)) {
    it->second = std::move(value);
    dirty_ = true;
  }
}

void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("Preferences: SetFloat(\"" + std::string(key) + "\") was given " +
               (std::isnan(value) ? "NaN" : "an infinity") +
               ", which a preference file cannot hold; the key keeps its old value.");
    return;
  }
  Put(key, value);
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
  if (auto it = foreign_.find(key); it != foreign_.end()) {
    foreign_.erase(it);
    dirty_ = true;
  }
}

void Preferences::DeleteAll() {
  if (values_.empty() && foreign_.empty()) return;
  values_.clear();
  foreign_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  if (path_.empty() || readOnly_) return false;

  Json doc = Json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* s = std::get_if<std::string>(&value)) doc[key] = *s;
    else if (const auto* f = std::get_if<float>(&value)) doc[key] = FloatToJson(*f);
    else doc[key] = std::get<int>(value);
  }
  for (const auto& [key, text] : foreign_) doc[key] = Json::parse(text, nullptr, false);
  // Replacing invalid UTF-8 keeps dump() from throwing on a bad string from the caller.
  const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Preferences: could not create the folder " + Quoted(folder) + " to save " + Quoted(path_) +
               " (" + ec.message() + ").");
    return false;
  }

  // The rename below replaces whatever the path names: only a regular file may go.
  if (struct stat st{}; ::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Log::Error("Preferences: could not save " + Quoted(path_) + ": it is " + KindOf(st.st_mode) +
               ", not a regular file, and is left as it is.");
    return false;
  }

  const fs::path temp = path_.string() + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Preferences: could not save " + Quoted(path_) + ": creating " + Quoted(temp) + " failed (" +
               ErrnoText(errno) + ").");
    return false;
  }
  const char* failed = nullptr;
  if (!WriteAll(fd, text)) failed = "writing";
  else if (::fsync(fd) != 0) failed = "syncing";
  int err = failed ? errno : 0;
  if (::close(fd) != 0 && !failed) {
    failed = "closing";
    err = errno;
  }
  if (!failed && ::rename(temp.c_str(), path_.c_str()) != 0) {
    failed = "renaming it over the target";
    err = errno;
  }
  if (failed) {
    ::unlink(temp.c_str());
    Log::Error("Preferences: could not save " + Quoted(path_) + ": " + failed + " " + Quoted(temp) + " failed (" +
               ErrnoText(err) + "). The old file is untouched.");
    return false;
  }
  // The rename is durable only once the folder's entry is on disk too.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  return true;
}

}  // namespace Engine
