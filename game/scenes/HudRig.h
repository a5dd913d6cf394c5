#pragma once
// Builds the heads-up display of a match scene on one canvas laid out for
// 1280 x 720 units and scaled with the screen's height, so it reads the same on a
// 16:9 desktop window and on a wide phone (the extra width goes to the sides):
// radar top left, health bottom left, ammunition bottom right, crosshair, hit
// markers and headshot notice about the centre, the vehicle prompt on the right,
// the weapon chooser (a wheel on desktop, a row of slots on touch), then the
// pause, finish and loading screens above everything. A CanvasManager wires every
// element, so all start hidden and show on Events::SceneLoaded.
//
// Used by the location scenes, the tests and the benchmarks.
#include <memory>

namespace Engine {
class Node;
class Scene;
}  // namespace Engine

namespace Vessik::UI {
class BaseButton;
}

namespace Brakka::UI {
class Downloading;
class EnemyHeadshot;
class Finish;
class Pause;
class PlayerBulletsCount;
class PlayerCrosshair;
class PlayerHP;
class PlayerHitMarker;
class Radar;
class VehicleDetection;
class WeaponChoose;
struct WeaponIcons;
}  // namespace Brakka::UI

namespace Brakka::Scenes {

struct HudRigOptions {
  /// The touch chooser (tap to swap, hold to drop) instead of the desktop wheel.
  bool touch = false;
  /// Slots the chooser offers.
  int chooserSlots = 6;
  /// Empty uses WeaponIcons::Default().
  std::shared_ptr<const UI::WeaponIcons> icons;
};

/// What the builder made (all owned by the scene).
struct HudRig {
  Engine::Node* canvas = nullptr;
  UI::PlayerCrosshair* crosshair = nullptr;
  UI::PlayerHP* health = nullptr;
  UI::PlayerBulletsCount* ammunition = nullptr;
  UI::PlayerHitMarker* hitMarker = nullptr;
  UI::VehicleDetection* vehicle = nullptr;
  UI::EnemyHeadshot* headshot = nullptr;
  UI::Radar* radar = nullptr;
  UI::WeaponChoose* weaponChoose = nullptr;
  UI::Pause* pause = nullptr;
  UI::Finish* finish = nullptr;
  UI::Downloading* downloading = nullptr;
  Vessik::UI::BaseButton* resumeButton = nullptr;
  Vessik::UI::BaseButton* pauseReplayButton = nullptr;
  Vessik::UI::BaseButton* pauseHomeButton = nullptr;
  Vessik::UI::BaseButton* finishReplayButton = nullptr;
  Vessik::UI::BaseButton* finishHomeButton = nullptr;
  Vessik::UI::BaseButton* getInButton = nullptr;
  Vessik::UI::BaseButton* getOutButton = nullptr;
  /// Inactive icon templates for the enemies' radar marks (SoldierRigOptions::radarIcon).
  Engine::Node* soldierRadarIcon = nullptr;
  Engine::Node* zombieRadarIcon = nullptr;
};

/// Build it before the objects that show on the radar, so that the radar exists
/// when they register.
HudRig BuildHud(Engine::Scene& scene, const HudRigOptions& options = {});

}  // namespace Brakka::Scenes
