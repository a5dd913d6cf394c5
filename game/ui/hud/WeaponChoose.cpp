/*
 * Fills a set of weapon buttons from the player's weapon slots and turns the chosen one into swap
 * or drop requests. The base class wires the button callbacks and refreshes the contents whenever
 * the screen starts showing. The desktop form is open between a start and a finish request and
 * sends its choice on hiding; the mobile form toggles on the start request and acts on its
 * buttons' own swap and drop callbacks.
 */
#include "game/ui/hud/WeaponChoose.h"

#include <string>

#include "engine/core/Node.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void WeaponChoose::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  for (auto& b : buttons) v("buttons", b);
}

void WeaponChoose::Subscribe() {
  for (auto& ref : buttons) {
    WeaponChooseButton* b = ref.Get();
    if (!b) continue;
    // The callbacks hold a bare pointer to this screen, so Unsubscribe has to clear them before
    // the screen goes away.
    b->onSelected = [this](int id) { OnButtonSelected(id); };
    b->onDeselected = [this](int id) { OnButtonDeselected(id); };
  }
}

void WeaponChoose::Unsubscribe() {
  for (auto& ref : buttons)
    if (WeaponChooseButton* b = ref.Get()) b->onSelected = b->onDeselected = nullptr;
}

void WeaponChoose::OnStartShowing() {
  // Forgets the choice from the last time, so that closing without selecting does not repeat it;
  // -1 stands for no button.
  selectedButtonId = -1;
  UpdateButtonsInfo();
}

void WeaponChoose::UpdateButtonsInfo() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  for (size_t i = 0; i < buttons.size(); ++i) {
    WeaponChooseButton* b = buttons[i].Get();
    if (!b) continue;
    const PlayerWeapon* weapon = nullptr;
    // Button i belongs to weapon slot i. The bounds check covers more buttons than slots: with 3
    // slots, a button at index 3 is treated as empty.
    if (player && i < player->weaponSettings.AllWeapons.size()) weapon = player->weaponSettings.AllWeapons[i].Get();
    if (weapon) {
      // One sum of magazine and reserve: 12 loaded and 30 in reserve read "42".
      b->SetInfo(std::to_string(weapon->BulletsInMag + weapon->BulletsAmount));
      b->SetWeaponIcon(weaponIcons ? weaponIcons->GetIconByObjectTag(weapon->GetNode().tag) : nullptr);
      b->buttonID = static_cast<int>(i);
    } else {
      b->SetInfo("");
      b->SetWeaponIcon(nullptr);
      // Marks the slot as empty with the same -1 that means no selection.
      b->buttonID = -1;
    }
  }
}

void WeaponChooseDesktop::Subscribe() {
  WeaponChoose::Subscribe();
  Events::WeaponChooseStartRequest += Listener::Of<&WeaponChooseDesktop::Show>(this);
  Events::WeaponChooseFinishRequest += Listener::Of<&WeaponChooseDesktop::Hide>(this);
}

void WeaponChooseDesktop::Unsubscribe() {
  WeaponChoose::Unsubscribe();
  Events::WeaponChooseStartRequest -= Listener::Of<&WeaponChooseDesktop::Show>(this);
  Events::WeaponChooseFinishRequest -= Listener::Of<&WeaponChooseDesktop::Hide>(this);
}

// Hiding is what confirms the choice. The id is -1 if nothing was selected, so listeners must
// expect that value.
void WeaponChooseDesktop::OnStartHiding() { Events::SwapWeaponRequested.Call(selectedButtonId); }

void WeaponChooseMobile::Subscribe() {
  WeaponChoose::Subscribe();
  Events::WeaponChooseStartRequest += Listener::Of<&WeaponChooseMobile::TryShow>(this);
  // The cast yields null for an empty handle and for a button of another kind, so both are passed
  // over.
  for (auto& ref : buttons)
    if (auto* b = dynamic_cast<WeaponChooseButtonMobile*>(ref.Get())) {
      b->requestWeaponSwap = [this] { OnRequestSwap(); };
      b->requestWeaponDrop = [this] { OnRequestDrop(); };
    }
}

void WeaponChooseMobile::Unsubscribe() {
  WeaponChoose::Unsubscribe();
  Events::WeaponChooseStartRequest -= Listener::Of<&WeaponChooseMobile::TryShow>(this);
  for (auto& ref : buttons)
    if (auto* b = dynamic_cast<WeaponChooseButtonMobile*>(ref.Get()))
      b->requestWeaponSwap = b->requestWeaponDrop = nullptr;
}

void WeaponChooseMobile::TryShow() {
  // There is no listener for the finish request here, so a second start request closes the screen.
  if (GetNode().ActiveInHierarchy()) Hide();
  else Show();
}

void WeaponChooseMobile::OnRequestSwap() {
  // The request goes out before Hide, while the selection is still the one the player made.
  Events::SwapWeaponRequested.Call(selectedButtonId);
  Hide();
}

void WeaponChooseMobile::OnRequestDrop() {
  Events::DropWeaponRequested.Call(selectedButtonId);
  Hide();
}

}  // namespace Brakka::UI
