#pragma once
// One entry of the menu's location choice. Adding a location to the game is one
// more entry in the menu scene's list (MenuLocations) with its build index.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace Brakka::UI::Menu {

struct LocationInfo {
  /// The location's picture, drawn in `imageColor` (a plain card of that colour
  /// when there is no picture).
  Engine::Sprite image;
  Engine::Color imageColor = Engine::Color::White();
  /// Build-list index of the location's scene.
  int sceneIndex = 1;
  /// The heading over the description.
  std::string name;
  /// The description shown.
  std::string info;
};

}  // namespace Brakka::UI::Menu
