#pragma once
// The main menu (build index 0): a showroom with the weapon on a turntable, the
// player beside it holding the weapon chosen last time, an orbit camera around the
// turntable, and the chain of screens: title, settings, weapon choice, location
// choice, loading. Also the click sound, the no-connection guard and the
// advertising service with its rewarded-ad offer on the title screen.
//
// In the view: drag (mouse or finger) sideways to turn the weapon, up and down to
// tilt the camera; the wheel or a pinch zooms; A/D or the arrows turn it too.
#include <string>
#include <vector>

#include "game/ui/menu/LocationInfo.h"

namespace Engine {
class Scene;
}

namespace Brakka::Scenes {

/// The locations offered, in order. A new location is one more entry here (and
/// its scene in the build list).
std::vector<UI::Menu::LocationInfo> MenuLocations();

/// The weapons the menu offers, in order: the tags the player's weapons carry.
std::vector<std::string> MenuWeaponTags();

void BuildMenu(Engine::Scene& scene);

}  // namespace Brakka::Scenes
