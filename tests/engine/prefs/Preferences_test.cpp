/*
 * Checks a store of typed preferences kept in a JSON file: what survives a save and reload, which
 * files it refuses or sets aside, and how the environment picks the path. Most tests work in a
 * fresh temporary folder, fill the file through one store or by hand, then open another store on
 * the same path and compare values, raw bytes and captured log lines. Destroying a store saves its
 * unsaved changes, so the inner scopes matter: they fix when that write happens relative to the
 * checks after them.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/TempDir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The folder must already exist, because ofstream does not create
// parents.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Sorted because directory_iterator promises no order; the result can then be compared with a
// fixed list.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, as the pointer from getenv may not
  // stay valid past it. An empty string sets the variable to empty, which is not the same as
  // unsetting it.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Not a copy: the name must outlive this object, as the string literals passed here do.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor unsets it again.
  std::optional<std::string> old_;
};

// The members are initialised in this order, each path from the one before. Only the temporary
// folder exists at first, so a test that writes the file by hand has to create folder_ before it.
class PreferencesFile : public testing::Test {
 protected:
  TestSupport::TempDir dir_{"prefs"};
  fs::path folder_ = dir_.Path() / "brakka";
  fs::path file_ = folder_ / "preferences.json";
};

}  // namespace

TEST_F(PreferencesFile, EachTypeSurvivesARestart) {
  {
    Preferences prefs(file_);  // the folder does not exist yet
    prefs.SetString("name", "Zoë \"the\" pilot");
    prefs.SetString("empty", "");
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("whole", 2.0f);  // must come back a float, not an int
    prefs.SetFloat("tiny", -1.5e-30f);
    prefs.SetInt("low", INT_MIN);
    prefs.SetInt("high", INT_MAX);
    // A key holds one value of one type: the string replaces the int, and reading the int after
    // the reload gives the default 7.
    prefs.SetInt("retyped", 3);
    prefs.SetString("retyped", "now a string");
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  // The first store is gone by now, so everything below was read from the file. Floats are
  // compared exactly, which means the text written must give back the very same float.
  Preferences again(file_);
  EXPECT_EQ(again.GetString("name"), "Zoë \"the\" pilot");
  EXPECT_TRUE(again.HasKey("empty"));
  // The default differs from the stored value, so an empty string that was kept can be told from a
  // key that was lost.
  EXPECT_EQ(again.GetString("empty", "default"), "");
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetFloat("whole", -1), 2.0f);
  EXPECT_EQ(again.GetFloat("tiny"), -1.5e-30f);
  EXPECT_EQ(again.GetInt("low"), INT_MIN);
  EXPECT_EQ(again.GetInt("high"), INT_MAX);
  EXPECT_EQ(again.GetString("retyped"), "now a string");
  EXPECT_EQ(again.GetInt("retyped", 7), 7);
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_FALSE(again.HasUnsavedChanges());

  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(Preferences(file_).HasKey("name"));
}

// The temporary store dies at the end of its statement, so its destructor has written the file
// before the second store opens it.
TEST_F(PreferencesFile, UnsavedChangesAreSavedOnDestruction) {
  { Preferences(file_).SetInt("score", 42); }
  EXPECT_EQ(Preferences(file_).GetInt("score"), 42);
}

// A freshly opened store has nothing unsaved; deleting what is on disk must change
// that, or the key would come back at the next start.
TEST_F(PreferencesFile, DeletingAKeyOnDiskIsAnUnsavedChange) {
  fs::create_directories(folder_);
  WriteBytes(file_, R"({"gone": 1, "flag": true, "kept": 2})");
  LogCapture log;  // the foreign "flag" is warned about at each open
  {
    Preferences prefs(file_);
    // Removing a key that is not there changes nothing, so it must not cause a write.
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  // Each pass opens the file the pass before has saved: the first removes "gone", the second
  // "flag", and only "kept" is left for the byte comparison.
  for (const char* key : {"gone", "flag"}) {  // a value, and an entry of a foreign type
    SCOPED_TRACE(key);
    Preferences prefs(file_);
    prefs.DeleteKey(key);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
  }  // saved on destruction
  EXPECT_EQ(ReadBytes(file_), "{\n  \"kept\": 2\n}\n");
}

TEST_F(PreferencesFile, ReadingAnotherTypeGivesTheCallersDefault) {
  Preferences prefs(file_);
  prefs.SetInt("int", 5);
  prefs.SetFloat("float", 5.0f);
  prefs.SetString("string", "5");
  ASSERT_TRUE(prefs.Save());
  // Checked before and after a reload: the file must keep ints and floats apart.
  Preferences reloaded(file_);
  // The defaults are values that were never stored, so a silent conversion, such as int 5 read as
  // 5.0, would show.
  for (const Preferences* p : {&prefs, &reloaded}) {
    EXPECT_EQ(p->GetFloat("int", -1), -1);
    EXPECT_EQ(p->GetString("int", "d"), "d");
    EXPECT_EQ(p->GetInt("float", -1), -1);
    EXPECT_EQ(p->GetString("float", "d"), "d");
    EXPECT_EQ(p->GetInt("string", -1), -1);
    EXPECT_EQ(p->GetFloat("string", -1), -1);
    EXPECT_EQ(p->GetInt("missing", -1), -1);
  }
  // The ".0" is what marks a float in the file. Keys come out sorted, not in the order they were
  // set.
  EXPECT_EQ(ReadBytes(file_), "{\n  \"float\": 5.0,\n  \"int\": 5,\n  \"string\": \"5\"\n}\n");
}

TEST_F(PreferencesFile, MissingFileGivesDefaultsQuietlyAndWritesNothingUntilChanged) {
  LogCapture log;
  {
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(prefs.GetString("name", "Player"), "Player");
  }
  // Checked after the scope ends, so the destructor is covered too: reading with a default neither
  // stores that default nor creates the folder.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(PreferencesFile, DamagedFileIsKeptAsideAndReplacedOnSave) {
  struct Case {
    const char* what;
    // A string rather than a char pointer, because one case contains a zero byte and is built with
    // an explicit length of 4.
    std::string bytes;
  } cases[] = {
      {"bad JSON", "{\"volume\": 0.5,"},
      {"empty file", ""},
      {"array at the top", "[1, 2, 3]"},
      {"string at the top", "\"volume\""},
      {"number out of range", "{\"volume\": 1e999}"},
      {"binary junk", std::string("\x00\xff\x7f{", 4)},
      // 200 KB: printing or freeing such a value recursed once per level and crashed.
      {"value nested 100,000 levels", "{\"volume\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"over 1 MiB", "{\"volume\": \"" + std::string(1100000, 'x') + "\"}"},
  };
  fs::create_directories(folder_);
  // All cases share the folder, within the same second: each must get its own copy.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // From the second pass on, this overwrites the good file that the previous pass saved.
    WriteBytes(file_, c.bytes);
    LogCapture log;
    // Opening alone does the work: it logs one error and moves the file aside, before anything is
    // saved.
    Preferences prefs(file_);
    ASSERT_EQ(log.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Preferences: \"" + file_.string() + "\""), 1);
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetFloat("volume", 0.8f), 0.8f);
    EXPECT_FALSE(fs::exists(file_));

    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(folder_))
      if (e.path().filename().string().starts_with("preferences.json.corrupt-")) copies.push_back(e.path());
    // Copies from earlier passes stay, so the third pass, with i at 2, must find 3. Fewer would
    // mean one copy had replaced another.
    ASSERT_EQ(copies.size(), i + 1);
    // The cases all differ in content, so exactly one copy can match this one.
    EXPECT_EQ(std::count_if(copies.begin(), copies.end(), [&](auto& p) { return ReadBytes(p) == c.bytes; }), 1);

    prefs.SetInt("fresh", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(file_).GetInt("fresh"), 1);
    // Still the one line from the first open: neither the save nor the reopening had anything to
    // report.
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

// Something other than a regular file at the path (the variable pointed at a
// device, a pipe, a folder) is never renamed, replaced or waited on: one error
// naming the path, the defaults, and no writes for the rest of the run.
TEST_F(PreferencesFile, AnythingButARegularFileIsLeftAloneAndNeverWritten) {
  struct Case {
    const char* what;
    const char* kind;  // as the message names it
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"folder", "a folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"named pipe", "a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"socket", "a socket",
       [](const fs::path& p) {
         // Binding a Unix socket creates a file at the path, and that file is what the test needs;
         // nothing ever listens on it.
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The path field has a fixed size and strcpy also writes a closing zero, so the length
         // must be strictly smaller.
         ASSERT_LT(p.string().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, p.c_str());
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);  // the socket file stays
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case, so the listing at the end must hold this one name and no renamed copy or
    // temporary file.
    TestSupport::TempDir scratch("prefs-kind");
    const fs::path path = scratch.Path() / "preferences.json";
    c.make(path);
    // A failed ASSERT inside the lambda returns from the lambda only, so the loop has to check for
    // it and stop.
    if (testing::Test::HasFatalFailure()) return;
    // Looks at the path without opening it, which would block on a pipe. The type is compared
    // again after the store is gone.
    const fs::file_type type = fs::symlink_status(path).type();
    LogCapture log;
    {
      Preferences prefs(path);  // a pipe with no writer must not block here
      EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
      EXPECT_EQ(log.CountContaining(LogLevel::Error, "Preferences: \"" + path.string() + "\" is " + c.kind), 1);
      EXPECT_EQ(log.CountContaining(LogLevel::Error, "not a regular file"), 1);
      EXPECT_EQ(prefs.GetFloat("volume", 0.8f), 0.8f);
      prefs.SetInt("fresh", 1);
      EXPECT_FALSE(prefs.Save());
    }  // nor on destruction
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"preferences.json"});
  }
}

// A file made something else after it was read is not replaced by a save either.
TEST_F(PreferencesFile, SaveNeverReplacesAnythingButARegularFile) {
  // Opened while no file exists, so the pipe made below can only be noticed by the check at save
  // time.
  Preferences prefs(file_);
  prefs.SetInt("a", 1);
  fs::create_directories(folder_);
  ASSERT_EQ(mkfifo(file_.c_str(), 0644), 0);
  LogCapture log;
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "could not save \"" + file_.string() + "\": it is a named pipe"), 1);
  EXPECT_EQ(fs::symlink_status(file_).type(), fs::file_type::fifo);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"preferences.json"});
  // prefs is still alive here, so the pipe is taken away before its destructor runs.
  fs::remove(file_);
}

TEST_F(PreferencesFile, ValuesOfOtherTypesAreIgnoredPerKeyAndKeptInTheFile) {
  fs::create_directories(folder_);
  // "big" and "huge" are numbers, yet neither fits: 1e300 is beyond the float range, and
  // 99999999999 is above INT_MAX, 2147483647. Both are treated like the entries of foreign types.
  WriteBytes(file_,
             R"({"name": "Ann", "volume": 0.5, "level": 3, "flag": true, "list": [1], "none": null,)"
             R"( "big": 1e300, "huge": 99999999999, "tags": {"a": 1}})");
  LogCapture log;
  {
    Preferences prefs(file_);
    EXPECT_EQ(prefs.GetString("name"), "Ann");
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.GetInt("level"), 3);
    for (const char* key : {"flag", "list", "none", "big", "huge", "tags"}) {
      SCOPED_TRACE(key);
      EXPECT_FALSE(prefs.HasKey(key));
      EXPECT_EQ(prefs.GetInt(key, -1), -1);
      EXPECT_EQ(prefs.GetFloat(key, -1), -1);
      // Counted after the reads, so one warning in total means opening the file gives it and the
      // getters add none.
      EXPECT_EQ(log.CountContaining(LogLevel::Warning, std::string("\"") + key + "\""), 1);
    }
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
    EXPECT_TRUE(fs::exists(file_));

    prefs.SetInt("flag", 1);  // replaces the foreign entry
    ASSERT_TRUE(prefs.Save());
  }
  // Drops the warnings of the first open, so the counts below belong to the reload alone.
  log.Clear();
  Preferences reloaded(file_);
  EXPECT_EQ(reloaded.GetInt("flag"), 1);
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "\"list\""), 1);  // written back as found
  // The int that took its place is an ordinary value now, with nothing to warn about.
  EXPECT_EQ(log.CountContaining(LogLevel::Warning, "\"flag\""), 0);
}

TEST_F(PreferencesFile, SaveLeavesNoTemporaryFile) {
  Preferences prefs(file_);
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  // A second save with nothing changed must succeed as well, and leave no extra file either.
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"preferences.json"});

  // A save that fails at the rename (a folder now stands where the file goes).
  fs::remove(file_);
  fs::create_directories(file_);
  LogCapture log;
  prefs.SetInt("a", 2);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Preferences: could not save"), 1);
  EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"preferences.json"});
  // A failed save keeps the change marked as unsaved, so a later save can still write it.
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  // Clears the path before prefs is destroyed, as the change to "a" is still waiting to be saved.
  fs::remove(file_);
}

TEST_F(PreferencesFile, ValuesAFileCannotHoldAreRefusedOrReplaced) {
  Preferences prefs(file_);
  prefs.SetFloat("volume", 0.5f);
  LogCapture log;
  // NaN and infinity have no form in JSON. Each call logs an error and leaves the earlier 0.5 in
  // place.
  prefs.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  prefs.SetFloat("volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.CountContaining(LogLevel::Error, "Preferences: SetFloat(\"volume\")"), 2);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);

  // The byte ff is never valid in UTF-8. Unlike the floats above, the string is accepted, and the
  // reload gives U+FFFD in its place, the bytes EF BF BD.
  prefs.SetString("name", "bad \xff byte");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(file_).GetString("name"), "bad \xEF\xBF\xBD byte");
}

TEST(PreferencesLocation, FollowsTheEnvironment) {
  struct Case {
    const char* what;
    // nullopt leaves the variable unset and "" sets it to empty; the cases need both, since an
    // empty value has to count as unset.
    std::optional<std::string> override, xdg, home;
    std::string expected;
  } cases[] = {
      {"override wins", "/x/p.json", "/cfg", "/home/a", "/x/p.json"},
      {"XDG config folder", std::nullopt, "/cfg", "/home/a", "/cfg/brakka/preferences.json"},
      {"empty override is unset", "", "/cfg", "/home/a", "/cfg/brakka/preferences.json"},
      {"home without XDG", std::nullopt, std::nullopt, "/home/a", "/home/a/.config/brakka/preferences.json"},
      {"relative XDG is ignored", std::nullopt, "cfg", "/home/a", "/home/a/.config/brakka/preferences.json"},
      {"empty XDG is ignored", std::nullopt, "", "/home/a", "/home/a/.config/brakka/preferences.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three variables are set or cleared in every pass, so the settings of the machine running
    // the test cannot leak in. They are restored at the end of each pass.
    ScopedEnv a("BRAKKA_PREFERENCES", c.override), b("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
    EXPECT_EQ(Preferences::DefaultPath(), fs::path(c.expected));
  }
}

TEST(PreferencesLocation, EnvironmentOverrideIsWhereAStoreWithoutAPathSaves) {
  TestSupport::TempDir dir("prefs-env");
  // The "elsewhere" folder does not exist yet, so the save has to create it.
  const fs::path file = dir.Path() / "elsewhere" / "mine.json";
  ScopedEnv env("BRAKKA_PREFERENCES", file.string());
  {
    Preferences prefs;
    EXPECT_EQ(prefs.Path(), file);
    prefs.SetString("name", "Ann");
    ASSERT_TRUE(prefs.Save());
  }
  // Opened by its explicit path, so this shows where the file really landed without relying on the
  // variable again.
  EXPECT_EQ(Preferences(file).GetString("name"), "Ann");
}
