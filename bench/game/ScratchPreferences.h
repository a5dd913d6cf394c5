#pragma once
// Points the game's preference store at a file in a fresh scratch folder for
// the benchmark's run, so a benchmark neither reads nor writes the player's
// settings (nor anything else). Make one before the first scene is built.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace BenchSupport {

class ScratchPreferences {
 public:
  ScratchPreferences() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brakka-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      folder_ = pattern;
      setenv("BRAKKA_PREFERENCES", (folder_ / "preferences.json").c_str(), 1);
    }
  }
  ~ScratchPreferences() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ScratchPreferences(const ScratchPreferences&) = delete;
  ScratchPreferences& operator=(const ScratchPreferences&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace BenchSupport
