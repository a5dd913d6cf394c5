#pragma once
// The preference store: small string, float and integer values by key (volume,
// sensitivity, best score, chosen controls) kept between runs in one JSON file.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// Values by key, held in memory and kept in one JSON file.
///
/// Where the file lives: the path given to the constructor; else the file named by
/// the environment variable BRAKKA_PREFERENCES; else
/// `$XDG_CONFIG_HOME/brakka/preferences.json` (when that variable holds an absolute
/// path); else `$HOME/.config/brakka/preferences.json`. Missing folders are created
/// when saving.
///
/// Typed storage: each key holds one string, float or int. Reading a key with
/// another type than it was stored with gives the caller's default (an int read as
/// a float too), and setting a key with a new type replaces the old value.
///
/// When it reads and writes: the constructor reads the file once; Save() writes it;
/// a store with unsaved changes saves when it is destroyed. Nothing is written per
/// Set, so Set and Get are cheap (a map look-up) and Save is the costly call (a
/// file write and an fsync); the game calls it after a change the player would
/// miss, or when the application is paused. A save writes a temporary file next to
/// the target, syncs it and renames it over the target, so a crash leaves either
/// the old file or the new one, never half of one.
///
/// Damaged files: a missing file gives an empty store without complaint. A regular
/// file that is not a JSON object, is larger than 1 MiB or nests values more than
/// 64 levels deep gives an empty store, logs one error and is renamed to
/// `<file>.corrupt-<local time>` so that nothing is lost; the next save writes a
/// fresh file. If it cannot even be renamed, it is left alone and this store never
/// saves. Anything else at the path (a folder, a device, a FIFO, a socket) or a
/// file that cannot be read is never opened for long, renamed or replaced: one
/// error names the path, the store holds the defaults and saves nothing this run. In a good file, an entry of any other JSON type
/// (true, null, an array, an integer beyond int) is ignored with a warning: reads
/// of that key give the default, but the entry is written back unchanged by the
/// next save unless the key is set or deleted.
///
/// Not thread-safe: use it from the main thread.
class Preferences {
 public:
  /// Reads `file`, or the file found as described above when `file` is empty.
  explicit Preferences(std::filesystem::path file = {});
  /// Saves if there are unsaved changes.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The game's store, made on first use with the default location and saved (if
  /// changed) when the program exits normally (not on a crash or a kill).
  static Preferences& Global();
  /// The file a store made without a path uses, from the environment as described
  /// above; empty when neither BRAKKA_PREFERENCES, XDG_CONFIG_HOME nor a home folder
  /// is known (the store then lives in memory only).
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& Path() const { return path_; }

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;

  /// Strings are stored as UTF-8; invalid bytes are saved as U+FFFD.
  void SetString(std::string_view key, std::string_view value);
  /// A file cannot hold NaN or infinity: such a value is refused with an error and
  /// the key keeps what it had.
  void SetFloat(std::string_view key, float value);
  void SetInt(std::string_view key, int value);

  /// The key holds a string, float or int.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  /// Empties the store (the file follows at the next save).
  void DeleteAll();

  /// Writes every value to the file now, changed or not. Returns false (and logs
  /// why) when it could not; the old file is then untouched.
  bool Save();
  bool HasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<std::string, float, int>;

  void Load();
  // Logs why the file is not used and stops every save of this run.
  void Refuse(const std::string& what);
  void SetAside(const std::string& what);
  template <class T>
  void Put(std::string_view key, T value);

  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> values_;
  // Entries of a type the store does not hold, as JSON text, written back as found.
  std::map<std::string, std::string, std::less<>> foreign_;
  bool dirty_ = false;
  bool readOnly_ = false;  // the path is not ours to write (see Refuse), or could not be moved aside
};

}  // namespace Engine
