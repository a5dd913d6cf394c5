#pragma once
// Scenes for the match-from-the-sky tests: a world with a game-state controller,
// a floor, the real player rig and the pieces of game/scenes/SkyDropRigs. Frames
// are 1/60 s of game time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/scenes/PlayerRig.h"
#include "support/TempDir.h"

namespace SkyDropTest {

using namespace Engine;
using namespace Brakka;

constexpr float kFrame = 1.0f / 60.0f;

// The game's preference store is made once per process; keep it off the real one.
class SkyDropPreferences : public testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<TestSupport::TempDir>("match-sky");
    file_ = (dir_->Path() / "preferences.json").string();
    setenv("BRAKKA_PREFERENCES", file_.c_str(), 1);
  }

 private:
  std::unique_ptr<TestSupport::TempDir> dir_;
  std::string file_;
};

class SkyScene : public ::testing::Test {
 protected:
  SkyScene() {
    InputController::Reset();
    scene.CreateNode("GameManager").AddComponent<GameManager>();
  }
  ~SkyScene() override { InputController::Reset(); }

  /// A static box floor, top at y = 0, `size` metres square about `centre`.
  Node& Ground(Vector3 centre, float size) {
    Node& n = scene.CreateNode("Ground");
    n.SetPosition(centre + Vector3(0, -0.5f, 0));
    n.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = {size, 1, size}; });
    return n;
  }
  void Frames(int n) { world.RunFrames(n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  template <class Done>
  bool RunUntil(Done&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  double Now() const { return world.Time().gameTime; }

  World world;
  Scene& scene = world.ActiveScene();
};

}  // namespace SkyDropTest
