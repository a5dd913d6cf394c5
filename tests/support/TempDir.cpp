/*
 * Creates a directory with a random name suffix for each object and deletes the whole tree on
 * destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <random>

namespace TestSupport {

TempDir::TempDir(const std::string& label) {
  const char* base = std::getenv("BRAKKA_TEST_TMP");
  std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
  std::random_device rd;
  path_ = root / (label + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Passing ec leaves a failed removal ignored; a filesystem_error thrown out of this destructor
  // would terminate the test process.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace TestSupport
