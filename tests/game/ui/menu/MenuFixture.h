/*
 * Loads the menu into a world of its own for each test and drives it with scripted input at sixty
 * frames a second. The environment redirects the preferences once, before the tests; the fixture's
 * SetUp then clears them, so no test sees what an earlier one stored. Press schedules input for
 * the coming frames and runs those frames itself, so its effects can be checked as soon as it
 * returns. Widgets are addressed by node path, and the journal records the events raised in
 * between.
 */
#pragma once
// The menu scene as the program runs it: the build list, the application object
// that announces scene loads, scripted mouse, keys and fingers, and a scratch
// preference file (set for the whole test process before anything reads it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/Events.h"
#include "game/scenes/BuildList.h"
#include "support/TempDir.h"

namespace MenuTest {

class ScratchPreferences : public testing::Environment {
 public:
  void SetUp() override {
    // Made here and kept as a member, so the folder lives as long as the environment, which
    // GoogleTest holds until the tests are over.
    dir_ = std::make_unique<TestSupport::TempDir>("menu");
    file = (dir_->Path() / "preferences.json").string();
    // The 1 replaces a value inherited from the shell, which would otherwise decide where the
    // tests write.
    setenv("BRAKKA_PREFERENCES", file.c_str(), 1);
  }
  // Static so that tests can open the file without the environment object; empty until SetUp has
  // run.
  static inline std::string file;

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
};

/// Every menu-related catalogue event by name, in the order raised.
class MenuJournal {
 public:
  MenuJournal() {
    using Vessik::Core::Events;
    for (auto* e : {&Events::RequestMenu, &Events::RequestMenuSettings, &Events::RequestMenuWeapon,
                    &Events::RequestMenuLocation, &Events::MenuClickSound}) {
      // These events carry no argument, so a Tap per event remembers which one fired. Each sits on
      // the heap because the listener keeps its address while taps_ grows.
      taps_.push_back(std::make_unique<Tap>(Tap{this, e}));
      *e += Vessik::Core::Event<>::Listener::Of<&Tap::Record>(taps_.back().get());
    }
    Events::RequestMenuDownloading += Vessik::Core::Event<int>::Listener::Of<&MenuJournal::Downloading>(this);
  }
  ~MenuJournal() {
    using Vessik::Core::Events;
    // Runs before taps_ is destroyed, so no event is left with a pointer to a dead Tap.
    for (auto& t : taps_) *t->event -= Vessik::Core::Event<>::Listener::Of<&Tap::Record>(t.get());
    Events::RequestMenuDownloading -= Vessik::Core::Event<int>::Listener::Of<&MenuJournal::Downloading>(this);
  }
  // Hands over the names and leaves the list empty, so each call returns only what was raised
  // since the last.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(names);
    return out;
  }
  std::vector<std::string> names;

 private:
  struct Tap {
    MenuJournal* journal;
    Vessik::Core::Event<>* event;
    void Record() { journal->names.push_back(event->name); }
  };
  void Downloading(int index) { names.push_back("RequestMenuDownloading(" + std::to_string(index) + ")"); }
  std::vector<std::unique_ptr<Tap>> taps_;
};

class MenuScene : public testing::Test {
 protected:
  void SetUp() override {
    // The global preferences are shared by the whole process, so this must come before the scene
    // is loaded and reads them.
    Engine::Preferences::Global().DeleteAll();
    Engine::AudioSettings quiet;
    quiet.muted = true;
    world.GetModule<Engine::AudioSystem>().Configure(quiet);
    // Makes the tests independent of the machine's network.
    world.Notices().OverrideReachability(true);
    input.SetSource(&script);
    world.Scenes().SetBuildList(Brakka::Scenes::BuildList());
    Vessik::Core::ApplicationManagerLoader::Initialise();
    LoadMenu();
  }

  // Replaces the whole scene: references to nodes and components taken before it must not be used
  // afterwards.
  void LoadMenu() {
    world.Scenes().LoadScene(0);
    Frames(50);  // the title's buttons have grown in
  }

  void Frames(int n) { world.RunFrames(n, 1.0f / 60.0f); }
  // The first frame that has not run yet. With frameCount at 50, Press puts the press on 51 and
  // the release on 52.
  uint64_t Next() const { return world.Time().frameCount + 1; }

  Engine::Node& Node(const std::string& path) {
    Engine::Node* n = nullptr;
    // Only the first slash divides the path: "MenuCanvas/Settings/Panel" looks for the root
    // "MenuCanvas", then its child "Settings/Panel". Inactive roots are found too.
    const size_t slash = path.find('/');
    Engine::Node* root = world.ActiveScene().FindIncludingInactive(path.substr(0, slash));
    if (root) n = slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  bool Shown(const std::string& screen) { return Node("MenuCanvas/" + screen).ActiveInHierarchy(); }
  /// Which of the menu's screens are on show.
  std::vector<std::string> ShownScreens() {
    std::vector<std::string> out;
    Engine::Node* canvas = world.ActiveScene().Find("MenuCanvas");
    if (!canvas) return out;
    // Names come out in this order, whatever order the screens opened in; a screen not listed here
    // is not reported.
    for (const char* s : {"Menu", "Settings", "WeaponChoose", "LocationChoose", "Downloading"})
      if (Engine::Node* n = canvas->FindChild(s); n && n->ActiveInHierarchy()) out.push_back(s);
    return out;
  }
  Engine::Vector2 CentreOf(const std::string& path) {
    return Node(path).GetComponent<Engine::RectTransform>()->GetRect().Center();
  }

  enum class Way { Mouse, Finger, Key };
  /// Presses what `target` names: a widget's path (clicked or tapped), or a key.
  void Press(Way way, const std::string& target, Engine::Key key = Engine::Key::None) {
    const uint64_t f = Next();
    switch (way) {
      case Way::Mouse: {
        const Engine::Vector2 at = CentreOf(target);
        script.At(f).MouseTo(at).MouseDown();
        script.At(f + 1).MouseUp();
        break;
      }
      case Way::Finger: {
        const Engine::Vector2 at = CentreOf(target);
        script.At(f).TouchDown(3, at);
        script.At(f + 1).TouchUp(3, at);
        break;
      }
      case Way::Key:
        script.At(f).Press(key);
        script.At(f + 1).Release(key);
        break;
    }
    // Runs both the press and the release, so nothing is left pending for the next call.
    Frames(2);
  }

  // Declared before input, whose initialiser asks this world for its module.
  Engine::World world;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Engine::ScriptedInput script;
};

}  // namespace MenuTest
