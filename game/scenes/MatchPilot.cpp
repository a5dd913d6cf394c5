#include "game/scenes/MatchPilot.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/gamestate/GameManager.h"
#include "game/match/ZoneManager.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/ui/menu/Downloading.h"
#include "game/ui/menu/LocationChoose.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/Settings.h"
#include "game/ui/menu/WeaponChoose.h"

namespace Brakka::Scenes {

using Engine::Key;
using Engine::Node;
using Engine::Vector3;

namespace {

// A player reads a screen before pressing on: at least this many frames between presses.
constexpr uint64_t kMenuPause = 40;

template <class T>
T* Showing(Engine::Scene& scene) {
  for (T* screen : scene.FindComponents<T>())
    if (screen->GetNode().ActiveInHierarchy()) return screen;
  return nullptr;
}

AutopilotOptions MatchSkills() {
  AutopilotOptions o;
  o.spots.clear();  // an unknown location: hunt rather than hold the arena's cover
  // Soldiers shoot from 35 m and chase from 40 m: wait for them just beyond, so
  // they come one by one rather than the whole field at once.
  o.standOff = 45;
  o.takeLoot = true;
  o.drive = true;
  o.keepInZone = true;
  return o;
}

}  // namespace

MatchPilot::MatchPilot(Engine::World& world, uint32_t seed)
    : world_(&world), state_(seed * 2246822519u + 0x85ebca6bu), ground_(world, seed, MatchSkills()) {
  if (state_ == 0) state_ = 1;
  // Half the seeds jump early, somewhere in the first 90 % of the way to the jump point.
  if (Next() % 2 == 0) earlyJumpShare_ = 0.2f + 0.7f * static_cast<float>(Next() % 1000) / 1000.0f;
}

const char* MatchPilot::StageName(Stage stage) {
  switch (stage) {
    case Stage::Menu: return "menu";
    case Stage::Plane: return "plane";
    case Stage::Air: return "air";
    case Stage::Ground: return "ground";
    case Stage::Over: return "over";
    case Stage::BackInMenu: return "back in menu";
  }
  return "?";
}

uint32_t MatchPilot::Next() { return NextPilotNumber(state_); }

void MatchPilot::Tap(Engine::ScriptedInput::FrameScript& at, Key key) {
  at.Press(key);
  tapped_ = key;
}

void MatchPilot::InMenu(uint64_t frame, Engine::ScriptedInput::FrameScript& at) {
  if (frame < lastPress_ + kMenuPause) return;
  Engine::Scene& scene = world_->ActiveScene();
  // The later a screen stands in the chain, the more it counts: while one hides
  // and the next shows, both are up.
  if (Showing<UI::Menu::Downloading>(scene)) return;
  if (UI::Menu::LocationChoose* choose = Showing<UI::Menu::LocationChoose>(scene)) {
    const int count = static_cast<int>(choose->locations.size());
    if (count == 0) return;
    if (chosen_ < 0) chosen_ = static_cast<int>(Next() % static_cast<uint32_t>(count));
    const int ahead = ((chosen_ - choose->locationIndex) % count + count) % count;
    if (ahead == 0)
      Tap(at, Key::Return);
    else
      Tap(at, ahead <= count - ahead ? Key::Right : Key::Left);
  } else if (Showing<UI::Menu::WeaponChoose>(scene)) {
    Tap(at, Key::Return);  // the weapon chosen last time
  } else if (Showing<UI::Menu::Settings>(scene)) {
    Tap(at, Key::Escape);  // not what it came for
  } else if (Showing<UI::Menu::Menu>(scene)) {
    Tap(at, Key::Return);
  } else {
    return;
  }
  lastPress_ = frame;
}

void MatchPilot::InPlane(uint64_t frame, Engine::ScriptedInput::FrameScript& at, float planeZ, float jumpZ) {
  if (!planeSeen_) {
    planeSeen_ = true;
    planeStartZ_ = planeZ;
  }
  if (earlyJumpShare_ < 0 || jumpZ <= planeStartZ_) return;  // the automatic jump
  if (planeZ >= planeStartZ_ + earlyJumpShare_ * (jumpZ - planeStartZ_) && frame > lastPress_ + 2) {
    Tap(at, Key::Space);
    lastPress_ = frame;
  }
}

void MatchPilot::InAir(Engine::ScriptedInput::FrameScript& at) {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  if (!player) return;
  const Vector3 p = player->GetNode().Position();
  if (!spotDrawn_) {
    spotDrawn_ = true;
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 1000) / 1000.0f; };
    // Into the zone when there is one (it switches on at the touchdown), else
    // somewhere ahead of or beside the jump.
    landingSpot_ = p + Vector3(between(-40, 40), 0, between(0, 35));
    for (ZoneManager* zone : world_->ActiveScene().FindComponents<ZoneManager>(true)) {
      const Node& n = zone->GetNode();
      const float r = n.LossyScale().x * 0.5f * 0.4f;
      landingSpot_ = n.Position() + Vector3(between(-r, r), 0, between(-r, r));
      break;
    }
  }
  const float dx = landingSpot_.x - p.x, dz = landingSpot_.z - p.z;
  // The descent moves the player in world axes: A/D along x, W/S along z.
  held_.Hold(at, Key::D, dx > 1);
  held_.Hold(at, Key::A, dx < -1);
  held_.Hold(at, Key::W, dz > 1);
  held_.Hold(at, Key::S, dz < -1);
}

void MatchPilot::Poll(uint64_t frame, std::vector<Engine::InputEvent>& out) {
  Engine::ScriptedInput::FrameScript at = events_.At(frame);
  if (tapped_ != Key::None) {
    at.Release(tapped_);
    tapped_ = Key::None;
  }
  Engine::Scene& scene = world_->ActiveScene();
  const int index = world_->Scenes().ActiveSceneIndex();
  if (index < 0) {  // nothing loaded yet
    events_.Poll(frame, out);
    return;
  }
  const bool inMenu = index == GameManager::HomeSceneIndex;
  Stage stage = Stage::Ground;
  airManager* drop = nullptr;
  if (auto drops = scene.FindComponents<airManager>(); !drops.empty()) drop = drops.front();
  if (inMenu)
    stage = leftMenu_ ? Stage::BackInMenu : Stage::Menu;
  else if (GameManager::IsGameFinished)
    stage = Stage::Over;
  else if (drop && drop->State() == airManager::DropState::InPlane)
    stage = Stage::Plane;
  else if (drop && drop->State() != airManager::DropState::Landed)
    stage = Stage::Air;
  if (!inMenu) leftMenu_ = true;

  if (stage != stage_ && (stage_ == Stage::Air || stage_ == Stage::Plane)) held_.ReleaseAll(at);
  if (stage == Stage::Over && stage_ != Stage::Over) overSince_ = frame;
  if (stage != stage_ && logStageChanges)
    Engine::Log::Info(std::string("MatchPilot: ") + StageName(stage_) + " -> " + StageName(stage) + " at frame " +
                      std::to_string(frame));
  stage_ = stage;

  switch (stage) {
    case Stage::Menu: InMenu(frame, at); break;
    case Stage::Plane: InPlane(frame, at, drop->aPlane ? drop->aPlane->Position().z : 0, drop->jumpZ); break;
    case Stage::Air: InAir(at); break;
    case Stage::Over:
      // The end-of-match ad can be closed only at the end of its countdown: try
      // Enter once a second, as a player waiting for the close button would.
      if ((frame - overSince_) % 60 == 59) Tap(at, Key::Return);
      if (frame >= overSince_ + OverGraceFrames) done_ = true;
      break;
    case Stage::BackInMenu: done_ = true; break;
    case Stage::Ground: break;
  }
  events_.Poll(frame, out);
  // On the ground, and through the end of the match, the fight goes on as in the
  // arena; back in the menu it lets go of whatever it still held.
  if (stage == Stage::Ground || stage == Stage::Over || stage == Stage::BackInMenu) ground_.Poll(frame, out);
}

}  // namespace Brakka::Scenes
