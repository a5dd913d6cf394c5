#pragma once
// Weapon icons, drawn in code: each icon is a silhouette of a few plain shapes
// laid out in the frame of the image that shows it, so no picture files are
// needed and the icons scale sharply on any screen. The table maps a weapon
// object's tag to its icon; it is a shared, read-only asset (copies of the
// screens that use it share one table).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
}

namespace Brakka::UI {

/// One shape of a silhouette: `box` in fractions of the icon's frame (0..1 from
/// its lower-left corner), drawn as `sprite`.
struct IconPart {
  Engine::Rect box;
  Engine::Sprite sprite;
};

/// A silhouette facing right, for a frame about 2.4 times wider than high.
struct WeaponIcon {
  std::vector<IconPart> parts;
};

struct WeaponIconInfo {
  WeaponIcon weaponIcon;
  /// The tag of the weapon object it stands for.
  std::string objectTag;
};

struct WeaponIcons {
  std::vector<WeaponIconInfo> weaponIconInfos;

  /// The icon of the first record whose objectTag is `tag`, or nullptr.
  const WeaponIcon* GetIconByObjectTag(std::string_view tag) const;

  /// The arena's guns: "Rifle", "Pistol", "Shotgun", "SMG".
  static std::shared_ptr<const WeaponIcons> Default();
};

/// Shows `icon` in `image`'s frame: one child image per part (made on first use,
/// reused after, extra ones hidden), tinted with `image`'s colour at full opacity.
/// nullptr hides every part: the icon is fully transparent. `image` itself is the
/// frame and draws nothing (its own alpha is kept at 0).
void ShowWeaponIcon(Engine::Image& image, const WeaponIcon* icon);

}  // namespace Brakka::UI
