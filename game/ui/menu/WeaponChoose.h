#pragma once
// The menu's weapon choice: steps through the displayed weapons, shows the tag of
// the one on show and stores it at once as the player's choice (also when the
// player goes back without pressing play). Opens on RequestMenuWeapon.
// Keys: Left/Right (A/D) step, Enter or Space goes on, Escape or Backspace goes back.
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/MenuScreen.h"

namespace Brakka::UI::Menu {

class WeaponChoose : public MenuScreen {
 public:
  Engine::Ref<Engine::Text> infoText;
  /// The display objects, each tagged with its weapon's tag; one is active at a time.
  std::vector<Engine::Ref<Engine::Node>> weapons;
  /// Kept while the menu scene lives; 0 when it loads.
  int weaponIndex = 0;

  WeaponChoose() = default;
  WeaponChoose(const WeaponChoose& o) : MenuScreen(o), infoText(o.infoText), weapons(o.weapons) {}

  void VisitFields(Engine::FieldVisitor& v) override;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void UpdateInfo();
  void OnNext();
  void OnPrevious();
  void OnPlay();
  void OnBack();

 protected:
  void OnKeys() override;
};

}  // namespace Brakka::UI::Menu
