/*
 * Keeps the two weapon slots in step with what the player holds and carries. The button actions
 * Gun and GunTwo first ask PlayerCanSwap, then update the models on the back and send
 * SwapWeaponRequested with the id to draw. Show fills a slot and leaves the swap request and the
 * models to its caller. Either manager can reach both slots through Gun1 and Gun2.
 */
#include "game/match/GunManager.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/match/LootIds.h"
#include "game/match/WeaponManager.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Vessik::Core::Events;

void GunManager::OnCreate() { FindWidgets(); }

// Fills in just the fields that are still empty, so it can run again and widgets set in the scene
// are kept.
void GunManager::FindWidgets() {
  const auto& children = GetNode().Children();
  if (!icon && !children.empty()) icon = children[0]->GetComponent<Engine::Image>();
  if (!caption && children.size() > 1) caption = children[1]->GetComponent<Engine::Text>();
}

// Falls back to the shared player instance when none is set; with no player at all the answer is
// no.
bool GunManager::PlayerCanSwap() const {
  const PlayerBehaviour* p = playerBehaviour.Get();
  if (!p) p = PlayerBehaviour::instance;
  // The player drops a swap request in these states; the slots must not change either.
  return p && !GameManager::IsGamePaused && p->IsAlive && !p->IsReloading && !p->IsSwapingWeapon &&
         !p->IsThrowingGrenade && !p->IsDrivingVehicle;
}

void GunManager::Gun() {
  if (!PlayerCanSwap() || !LootIds::IsWeapon(CurrentID)) return;
  // If this weapon is in hand, the request below puts it away, so slot 1's model appears on the
  // back; otherwise it is hidden because the weapon is being drawn. The comparison comes before
  // the request, which may change currentWeapon.
  if (const WeaponManager* m = weaponManager.Get())
    if (const GunManager* first = Gun1.Get(); first && LootIds::IsWeapon(first->CurrentID))
      m->SetCarriedModel(first->CurrentID, CurrentID == WeaponManager::currentWeapon);
  Events::SwapWeaponRequested.Call(CurrentID);
}

// With id 3 in slot 1 and 7 in slot 2, the slots end up as 7 and 3, model 7 leaves the back, model
// 3 appears there and 7 is requested. Both old ids are saved first, as each assignment overwrites
// one of them.
void GunManager::GunTwo() {
  GunManager* first = Gun1.Get();
  GunManager* second = Gun2.Get();
  if (!first || !second || !PlayerCanSwap() || !LootIds::IsWeapon(second->CurrentID)) return;
  LastSaved1 = first->CurrentID;
  LastSaved2 = second->CurrentID;
  first->CurrentID = LastSaved2;
  second->CurrentID = LastSaved1;
  if (const WeaponManager* m = weaponManager.Get()) {
    m->SetCarriedModel(LastSaved2, false);
    m->SetCarriedModel(LastSaved1, true);
  }
  Events::SwapWeaponRequested.Call(LastSaved2);
  first->SetIconOf(LastSaved2);
  second->SetIconOf(LastSaved1);
  // Slot 1 may have been empty: then slot 2 is empty now.
  if (LastSaved1 == LootIds::EmptySlot) second->GetNode().SetActive(false);
}

// Resizes slot 1's icon whichever manager it is called on; SetIconSizeGun2 does the same for slot
// 2.
void GunManager::SetIconSizeGun1(int ID) {
  if (GunManager* s = Gun1.Get(); s && s->icon)
    if (auto* rect = s->icon->GetNode().GetComponent<Engine::RectTransform>())
      rect->sizeDelta = LootIds::WeaponIconSize(ID, rect->sizeDelta);
}

void GunManager::SetIconSizeGun2(int ID) {
  if (GunManager* s = Gun2.Get(); s && s->icon)
    if (auto* rect = s->icon->GetNode().GetComponent<Engine::RectTransform>())
      rect->sizeDelta = LootIds::WeaponIconSize(ID, rect->sizeDelta);
}

void GunManager::SetIconOf(int id) {
  // A slot that was never shown has not been created yet.
  if (!icon || !caption) FindWidgets();
  const WeaponManager* m = weaponManager.Get();
  // When there is no sprite for the id the old picture stays, while size and caption are still
  // set.
  if (Engine::Image* image = icon.Get()) {
    if (const Engine::Sprite* sprite = m ? m->IconFor(id) : nullptr) image->sprite = *sprite;
    if (auto* rect = image->GetNode().GetComponent<Engine::RectTransform>())
      rect->sizeDelta = LootIds::WeaponIconSize(id, rect->sizeDelta);
  }
  if (Engine::Text* text = caption.Get()) text->text = m ? m->NameFor(id) : std::string();
}

// The reservation ends as the weapon arrives, so IsTaken then rests on CurrentID alone: Show(-1)
// leaves the slot free.
void GunManager::Show(int id) {
  ReservedID = LootIds::EmptySlot;
  CurrentID = id;
  SetIconOf(id);
  GetNode().SetActive(true);
}

void GunManager::VisitFields(Engine::FieldVisitor& v) {
  v("playerBehaviour", playerBehaviour);
  v("weaponManager", weaponManager);
  v("Gun1", Gun1);
  v("Gun2", Gun2);
  v("CurrentID", CurrentID);
  v("CurrentBAG", CurrentBAG);
  v("LastSaved1", LastSaved1);
  v("LastSaved2", LastSaved2);
  v("ReservedID", ReservedID);
  v("icon", icon);
  v("caption", caption);
}

}  // namespace Brakka
