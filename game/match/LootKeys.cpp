/*
 * Polls four keys once a frame and passes each press on to the loot list, the medical-kit use or
 * the second slot. The pause and finish check comes first, so no shortcut acts then. freed_
 * carries state between frames: it records that the cursor was unlocked from here.
 */
#include "game/match/LootKeys.h"

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "game/input/KeyBindings.h"
#include "game/gamestate/GameManager.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/WeaponManager.h"

namespace Brakka {

namespace In = Engine::Input;

LootKeys::LootKeys() {
  const KeyBindings b = KeyBindings::Load(Engine::Preferences::Global());
  takeKeyCode = b.Get(KeyAction::LootTake);
  medicalKitKeyCode = b.Get(KeyAction::MedicalKit);
  exchangeKeyCode = b.Get(KeyAction::ExchangeSlots);
  freeCursorKeyCode = b.Get(KeyAction::FreeCursor);
}

void LootKeys::OnFrame() {
  if (GameManager::IsGamePaused || GameManager::IsGameFinished) {
    freed_ = false;  // the pause screen owns the cursor now
    return;
  }
  // A cursor that is already unlocked is left alone, and the release locks it only if this object
  // freed it.
  if (In::KeyPressed(freeCursorKeyCode) && In::IsCursorLocked()) {
    In::UnlockCursor();
    freed_ = true;
  } else if (In::KeyReleased(freeCursorKeyCode) && freed_) {
    In::LockCursor();
    freed_ = false;
  }

  if (In::KeyPressed(takeKeyCode))
    if (Demo* d = demo.Get(); d && d->IsEnabled() && !d->Entries().empty()) d->ItemClicked(0);
  if (In::KeyPressed(medicalKitKeyCode))
    if (WeaponManager* m = manager.Get()) {
      // Timer turns one key into a toggle: a press during a use cancels it.
      if (m->Timer)
        m->onMKCancel();
      else
        m->onMK();
    }
  if (In::KeyPressed(exchangeKeyCode))
    if (GunManager* s = slot2.Get()) s->GunTwo();
}

void LootKeys::VisitFields(Engine::FieldVisitor& v) {
  v("demo", demo);
  v("manager", manager);
  v("slot2", slot2);
}

}  // namespace Brakka
