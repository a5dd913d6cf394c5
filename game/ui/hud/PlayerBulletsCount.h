#pragma once
// The ammunition counter: "reserve/magazine" of the weapon in hand (30 in reserve
// and 12 in the magazine read "30/12"). Shown while the player holds a weapon on
// foot; refreshed each time it starts showing, after every shot and after every
// reload, so ammunition picked up shows at the next refresh.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/framework/CanvasElement.h"

namespace Brakka {
class PlayerWeapon;
}

namespace Brakka::UI {

class PlayerBulletsCount : public Vessik::UI::CanvasElement {
 public:
  Engine::Ref<Engine::Text> bulletsCountText;

  PlayerBulletsCount() = default;
  PlayerBulletsCount(const PlayerBulletsCount& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  /// Shows when the player exists, is on foot and holds a weapon; hides otherwise.
  void ShowIfArmed();
  void UpdateText();
  /// "{reserve}/{magazine}".
  static std::string Format(int bulletsAmount, int bulletsInMag);

 private:
  /// Dropping a weapon from another slot leaves the one in hand and its count up.
  void OnDropWeapon(PlayerWeapon* dropped);
};

}  // namespace Brakka::UI
