#pragma once
#include <filesystem>
#include <string>

namespace TestSupport {

/// A fresh, empty directory for one test, removed when the test ends.
class TempDir {
 public:
  explicit TempDir(const std::string& label);
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace TestSupport
