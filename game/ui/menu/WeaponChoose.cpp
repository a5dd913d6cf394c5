/*
 * Keeps one index into the display weapons; UpdateInfo turns it into the visible node, the text
 * and the stored tag. It runs on opening as well as on each step, so merely opening the screen
 * stores the weapon on show. Play leads to the location choice and back to the title screen, and
 * neither needs to store anything.
 */
#include "game/ui/menu/WeaponChoose.h"

#include "game/framework/Events.h"
#include "game/gamestate/SaveLoad.h"

namespace Brakka::UI::Menu {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Vessik::UI::CanvasElement;

void WeaponChoose::VisitFields(Engine::FieldVisitor& v) {
  MenuScreen::VisitFields(v);
  v("infoText", infoText);
  for (auto& w : weapons) v("weapons", w);
  v("weaponIndex", weaponIndex);
}

void WeaponChoose::Subscribe() {
  Events::RequestMenuWeapon += Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void WeaponChoose::Unsubscribe() {
  Events::RequestMenuWeapon -= Event<>::Listener::Of<&CanvasElement::Show>(static_cast<CanvasElement*>(this));
}

void WeaponChoose::OnStartShowing() {
  MenuScreen::OnStartShowing();
  UpdateInfo();
}

void WeaponChoose::UpdateInfo() {
  if (weapons.empty()) return;  // a scene without display weapons: nothing to show or store
  const int count = static_cast<int>(weapons.size());
  // Wraps in both directions: with 4 weapons, -1 gives (-1 + 4) % 4 = 3, and 5 gives 1.
  weaponIndex = ((weaponIndex % count) + count) % count;
  Engine::Node* shown = weapons[static_cast<size_t>(weaponIndex)].Get();
  // An empty reference leaves the text and the stored tag as they were, and the loop below then
  // switches off every display weapon.
  if (shown) {
    if (auto* t = infoText.Get()) t->text = shown->tag;
    SaveLoad::SetWeaponTag(shown->tag);
  }
  for (auto& w : weapons)
    if (Engine::Node* n = w.Get()) n->SetActive(n == shown);
}

void WeaponChoose::OnNext() {
  if (weapons.empty()) return;
  weaponIndex = (weaponIndex + 1) % static_cast<int>(weapons.size());
  UpdateInfo();
  Events::MenuClickSound.Call();
}

void WeaponChoose::OnPrevious() {
  if (weapons.empty()) return;
  weaponIndex = weaponIndex == 0 ? static_cast<int>(weapons.size()) - 1 : weaponIndex - 1;
  UpdateInfo();
  Events::MenuClickSound.Call();
}

void WeaponChoose::OnPlay() {
  // Has no check for an empty list, so a scene without display weapons still lets the player go
  // on.
  Events::MenuClickSound.Call();
  Events::RequestMenuLocation.Call();
  Hide();
}

void WeaponChoose::OnBack() {
  Events::MenuClickSound.Call();
  Events::RequestMenu.Call();
  Hide();
}

void WeaponChoose::OnKeys() {
  if (BackPressed()) return OnBack();
  if (ConfirmPressed()) return OnPlay();
  if (const int step = StepPressed(); step > 0) OnNext();
  else if (step < 0) OnPrevious();
}

}  // namespace Brakka::UI::Menu
