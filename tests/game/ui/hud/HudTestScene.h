#pragma once
// Scenes for the heads-up display tests: the display alone over a game-state
// controller (what reacts to the catalogue's events), or the whole arena as the
// program builds it, with its player, enemies and display.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/AutoLoader.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/BuildList.h"
#include "game/scenes/HudRig.h"
#include "game/ui/hud/PlayerCrosshair.h"

namespace HudTest {

using namespace Brakka;

inline bool Shown(const Engine::Component* c) { return c && c->GetNode().ActiveInHierarchy(); }
inline bool Shown(const Engine::Node* n) { return n && n->ActiveInHierarchy(); }

/// The centre of a widget on the screen, pixels.
inline Engine::Vector2 ScreenCentre(const Engine::Node& n) {
  const auto* rect = n.GetComponent<Engine::RectTransform>();
  return rect ? rect->GetRect().Center() : Engine::Vector2{};
}

/// The display alone, with a game-state controller, on a 1280 x 720 screen.
struct HudOnly : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  Scenes::HudRig hud;
  Scenes::HudRigOptions options;

  void SetUp() override { input.SetSource(&script); }
  void TearDown() override { input.SetSource(nullptr); }

  /// (Re)loads the scene and announces it loaded, as the application object does.
  void Load() {
    world.Scenes().SetBuildList({{"Menu", [](Engine::Scene& s) { s.CreateNode("MenuRoot"); }},
                                 {"Hud", [this](Engine::Scene& s) {
                                    s.CreateNode("GameManager").AddComponent<GameManager>();
                                    hud = Scenes::BuildHud(s, options);
                                  }}});
    world.Scenes().LoadScene(1);
    world.RunFrames(1);
  }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
  uint64_t Next() const { return world.Time().frameCount + 1; }
};

/// The arena as the program builds it, settled: the player stands with the rifle drawn.
struct Arena : testing::Test {
  Engine::World world;
  Engine::ScriptedInput script;
  Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  PlayerBehaviour* player = nullptr;

  void SetUp() override {
    InputController::Reset();
    input.SetSource(&script);
    Vessik::Core::AutoLoader::LoadAutoLoadableObjects();
    world.Scenes().SetBuildList(Scenes::BuildList());
    world.Scenes().LoadScene(Scenes::ArenaSceneIndex);
    world.RunFrames(1);
    // The application object announces the load once per process; later worlds
    // of the same test program announce it here.
    if (!Shown(world.ActiveScene().FindComponents<UI::PlayerCrosshair>(true).front()))
      Vessik::Core::Events::SceneLoaded.Call();
    world.RunFrames(29);  // land on the floor, draw the rifle
    player = PlayerBehaviour::instance;
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override { input.SetSource(nullptr); }
  template <class T>
  T* Find() {
    auto all = world.ActiveScene().FindComponents<T>(true);
    return all.empty() ? nullptr : all.front();
  }
  void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
  uint64_t Next() const { return world.Time().frameCount + 1; }
};

}  // namespace HudTest
