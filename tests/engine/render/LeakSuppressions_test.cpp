// The leak checker's suppressions (tests/lsan-suppressions.txt, given to every
// test by the asan preset in LSAN_OPTIONS): they name system libraries only, and
// a leak of ours is still reported. Both checks need the sanitizers; other
// builds skip them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The suppressions file named in LSAN_OPTIONS, or empty.
std::string SuppressionsFile() {
  const char* options = std::getenv("LSAN_OPTIONS");
  if (!options) return {};
  const std::string all = options;
  const size_t at = all.find("suppressions=");
  if (at == std::string::npos) return {};
  const size_t from = at + 13;
  return all.substr(from, all.find(':', from) - from);
}

TEST(LeakSuppressions, NameSystemLibrariesOnly) {
  if (!kSanitized) GTEST_SKIP() << "not built with the sanitizers";
  const std::string file = SuppressionsFile();
  ASSERT_FALSE(file.empty()) << "the asan preset passes the suppressions in LSAN_OPTIONS";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  int rules = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++rules;
    // "leak:libsomething.so": a shared library of the system, never a function or
    // a file of ours.
    EXPECT_EQ(line.rfind("leak:lib", 0), 0u) << line;
    EXPECT_NE(line.find(".so"), std::string::npos) << line;
  }
  EXPECT_GT(rules, 0);
}

// Run only as the child of the test below: it leaks on purpose.
TEST(LeakSuppressions, DISABLED_LeaksOnPurpose) {
  static volatile char* lost;
  lost = new char[4096];
  lost = nullptr;
  (void)lost;
}

TEST(LeakSuppressions, ALeakOfOursStillFails) {
  if (!kSanitized) GTEST_SKIP() << "not built with the sanitizers";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    close(err[0]);
    close(err[1]);
    // Leak checking on for the child (suites that open GL turn it off), with the
    // suppressions inherited as the preset set them.
    setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
    execl("/proc/self/exe", "leak-test", "--gtest_also_run_disabled_tests",
          "--gtest_filter=LeakSuppressions.DISABLED_LeaksOnPurpose", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0) << report;
  EXPECT_NE(report.find("detected memory leaks"), std::string::npos) << report;
  EXPECT_NE(report.find("4096 byte(s)"), std::string::npos) << report;
}

}  // namespace
