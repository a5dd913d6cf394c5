#pragma once
// The game's preference store is made once per process: a test environment that
// points it at a scratch file, so no suite touches the real one.
//   const auto* const g_env = testing::AddGlobalTestEnvironment(new TestSupport::ScratchPreferences("suite"));
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace TestSupport {

class ScratchPreferences : public testing::Environment {
 public:
  explicit ScratchPreferences(std::string folder) : folder_(std::move(folder)) {}
  void SetUp() override {
    dir_ = std::make_unique<TempDir>(folder_);
    file_ = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file_.c_str(), 1);
  }

 private:
  std::string folder_;
  std::unique_ptr<TempDir> dir_;
  std::string file_;
};

}  // namespace TestSupport
