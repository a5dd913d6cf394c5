#pragma once
// The headless program's player for a whole match, from the main menu to the win
// or the death and back to the menu. Like the arena's Autopilot it plays only
// through the keyboard and the mouse, as a player at the desk would:
//
//  - in the menu it presses Enter on the title and on the weapon choice, steps
//    the location choice with Right (or Left, whichever way is shorter) to the
//    location it drew from its seed among the locations the menu offers, and
//    presses Enter to play; the loading screen needs nothing;
//  - in the plane it either waits for the automatic jump or, as the seed says,
//    jumps out early with Space;
//  - in the air it steers with W/A/S/D (the descent's world axes) toward a
//    landing spot drawn from the seed: about the danger zone's centre when the
//    location has a zone, else about where it jumped;
//  - on the ground the arena Autopilot plays on with its match skills switched on
//    (loot, cars, the zone) and no cover spots of its own: it hunts the nearest
//    enemy.
//
// Which location it picks follows the menu's own list (the location choice's
// entries, built from MenuLocations()), never fixed build indexes.
//
// Give it to the input system with InputSystem::SetSource and keep it alive until
// it is removed. It reads World::Current()'s active scene every frame.
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector3.h"
#include "game/scenes/Autopilot.h"
#include "game/scenes/PilotInput.h"

namespace Engine {
class World;
}

namespace Brakka::Scenes {

class MatchPilot final : public Engine::InputSource {
 public:
  enum class Stage { Menu, Plane, Air, Ground, Over, BackInMenu };

  MatchPilot(Engine::World& world, uint32_t seed);

  void Poll(uint64_t frame, std::vector<Engine::InputEvent>& out) override;

  /// "menu", "plane", "air", "ground", "over", "back in menu".
  static const char* StageName(Stage stage);
  Stage CurrentStage() const { return stage_; }
  /// Debug switch: logs the pilot's stage changes (info level) with their frame.
  bool logStageChanges = false;
  /// The match is over and the program may stop: the menu is back after it, or
  /// the match ended OverGraceFrames ago in a location that never brings the
  /// menu back.
  bool Done() const { return done_; }
  /// The entry of the menu's location list it chose, -1 before the choice opened.
  int ChosenLocation() const { return chosen_; }
  /// Frames it waits after the match's end for the menu before it calls the match done.
  static constexpr uint64_t OverGraceFrames = 1200;

 private:
  uint32_t Next();
  void Tap(Engine::ScriptedInput::FrameScript& at, Engine::Key key);
  void InMenu(uint64_t frame, Engine::ScriptedInput::FrameScript& at);
  void InPlane(uint64_t frame, Engine::ScriptedInput::FrameScript& at, float planeZ, float jumpZ);
  void InAir(Engine::ScriptedInput::FrameScript& at);

  Engine::World* world_;
  uint32_t state_;
  Autopilot ground_;
  Engine::ScriptedInput events_;  // this frame's events only
  HeldKeys held_;
  Engine::Key tapped_ = Engine::Key::None;  // pressed last frame, released this one
  uint64_t lastPress_ = 0;

  Stage stage_ = Stage::Menu;
  bool done_ = false;
  bool leftMenu_ = false;
  uint64_t overSince_ = 0;
  int chosen_ = -1;
  // The plane: jump early at this plane z, or (negative) wait for the automatic jump.
  float earlyJumpShare_ = -1;
  float planeStartZ_ = 0;
  bool planeSeen_ = false;
  // The air: the landing spot, drawn when it leaves the plane.
  bool spotDrawn_ = false;
  Engine::Vector3 landingSpot_;
};

}  // namespace Brakka::Scenes
