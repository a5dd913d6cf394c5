/*
 * Turns a touch by a living player into ammunition, an entry in the loot list and, where there is
 * room, a delayed pick-up. OnTriggerEnter picks the kind and starts the matching routine; each
 * routine waits, removes the item, and clears the list if it still shows this item. A weapon
 * reserves its slot before the wait, and that reservation is either handed over by AfterSec or
 * given back by OnDestroy. The list is shared with other items, so closing it first asks
 * IsCurrentObject.
 */
#include "game/match/item_PickWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/framework/Events.h"
#include "game/match/AmmoPickup.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"
#include "game/match/LootIds.h"
#include "game/match/WeaponManager.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Engine::Node;
using Vessik::Core::Events;

namespace {

// A tagged player without a PlayerBehaviour counts as alive.
bool IsLivePlayer(const Engine::Collider& other) {
  const Node& n = other.GetNode();
  if (n.tag != "Player") return false;
  const PlayerBehaviour* p = n.GetComponent<PlayerBehaviour>();
  return !p || p->IsAlive;
}

}  // namespace

// The run-time flags keep their defaults. A copied reservedSlot_ would let the copy's destruction
// free a slot that the original had reserved.
item_PickWeapon::item_PickWeapon(const item_PickWeapon& o)
    : Engine::Behaviour(o),
      LootUI(o.LootUI),
      UI(o.UI),
      Gun1(o.Gun1),
      Gun2(o.Gun2),
      IHandlerGame(o.IHandlerGame),
      demo(o.demo),
      isBox(o.isBox),
      Ammo(o.Ammo),
      ammo(o.ammo),
      WeaponID(o.WeaponID),
      Name(o.Name),
      Description(o.Description),
      Icon(o.Icon) {}

// Fills only empty references, so scene settings win and a second call is harmless. The list
// component comes last because it is found through LootUI.
void item_PickWeapon::FindReferences() {
  Engine::Scene& scene = GetNode().GetScene();
  if (!UI) UI = scene.FindIncludingInactive("top-bg");
  if (!LootUI) LootUI = scene.FindIncludingInactive("LootUI");
  if (!Gun1) Gun1 = scene.FindIncludingInactive("Gun1");
  if (!Gun2) Gun2 = scene.FindIncludingInactive("Gun2");
  if (!IHandlerGame) IHandlerGame = scene.FindIncludingInactive("IHandlerGame");
  if (!demo && LootUI) demo = LootUI->GetComponent<Demo>();
}

void item_PickWeapon::OnStart() {
  started_ = true;
  Node& node = GetNode();
  if (isBox) {
    if (const Node* pack = Ammo.Get())
      node.GetScene().Spawn(*pack, &node);
    else
      Engine::Log::Error("item_PickWeapon: '" + node.name +
                         "' is a box without an Ammo template; it brings no ammunition.");
  }
  FindReferences();
  // Must follow the spawn above, whose copy is looked up here by name. A pack already placed under
  // the item with that name is found the same way.
  if (Node* pack = node.FindChild("Ammo(Clone)")) ammo = pack->GetComponent<AmmoPickup>();
  if (!ammo && LootIds::IsWeapon(WeaponID))
    Engine::Log::Info("Null Exception : '" + node.name + "' has no \"Ammo(Clone)\" pack; it gives no ammunition.");
  if (isBox) {
    // The box placeholder goes; the item itself stays where it lay.
    if (Node* box = node.Parent()) {
      // Moved out before the box is hidden, or the item would vanish with its parent; the world
      // placement is kept.
      node.SetParent(box->Parent(), true);
      box->SetActive(false);
    }
  }
}

GunManager* item_PickWeapon::Slot(int type) const {
  const Node* n = type == 1 ? Gun1.Get() : type == 2 ? Gun2.Get() : nullptr;
  return n ? n->GetComponent<GunManager>() : nullptr;
}

WeaponManager* item_PickWeapon::Manager() const {
  const Node* n = IHandlerGame.Get();
  return n ? n->GetComponent<WeaponManager>() : nullptr;
}

// False without a list. An empty CurrentObject counts as this item, so it may still close the
// list.
bool item_PickWeapon::IsCurrentObject() const {
  const Demo* d = demo.Get();
  return d && (!d->CurrentObject || d->CurrentObject.Get() == &GetNode());
}

void item_PickWeapon::OnTriggerEnter(Engine::Collider& other) {
  if (!IsLivePlayer(other)) return;
  if (!started_) FindReferences();
  if (AmmoPickup* pack = ammo.Get()) pack->OnPlayerEnter(WeaponID);

  // pending_ is not cleared again, so walking out and back in during the delay starts no second
  // pick-up.
  if (!pending_) {
    GunManager* slot1 = Slot(1);
    GunManager* slot2 = Slot(2);
    if (WeaponID == LootIds::MedicalKitID) {
      pending_ = true;
      StartRoutine(HKSec());
    } else if (WeaponID == LootIds::GrenadeID) {
      pending_ = true;
      StartRoutine(GrenadeSec());
    } else if (LootIds::IsWeapon(WeaponID) && slot1 && !slot1->IsTaken()) {
      slot1->ReservedID = WeaponID;
      reservedSlot_ = 1;
      pending_ = true;
      StartRoutine(AfterSec(1));
    } else if (LootIds::IsWeapon(WeaponID) && slot1 && slot2 && !slot2->IsTaken() &&
               slot1->HeldOrComing() != WeaponID) {
      // Slot 1 is taken here, by a different weapon. A second copy of the weapon held or coming in
      // slot 1 is only offered.
      slot2->ReservedID = WeaponID;
      reservedSlot_ = 2;
      pending_ = true;
      StartRoutine(AfterSec(2));
    }
  }
  Offer();
}

void item_PickWeapon::Offer() {
  Demo* d = demo.Get();
  if (!d) return;
  d->CurrentObject = GetNode();
  if (d->allGames.empty()) d->allGames.emplace_back();
  // Only the first entry is replaced; any others stay.
  d->allGames.front() = Game{WeaponID, Name, Description, Icon};
  if (Node* hint = UI.Get()) hint->SetActive(true);
  // A list already shown is not rebuilt by being enabled again: rebuild it for this item.
  if (d->IsEnabled())
    d->Load();
  else
    d->SetEnabled(true);
}

void item_PickWeapon::OnTriggerExit(Engine::Collider& other) {
  // Only the tag is tested, unlike on entry, so a player who died inside the trigger still closes
  // the list.
  if (other.GetNode().tag != "Player" || !IsCurrentObject()) return;
  if (Demo* d = demo.Get()) {
    d->DestroyAll();
    d->SetEnabled(false);
  }
  if (Node* hint = UI.Get()) hint->SetActive(false);
}

void item_PickWeapon::OnDestroy() {
  // Done before the early return, because the slot must be freed whichever item the list shows.
  ReleaseReservation();
  if (!IsCurrentObject()) return;
  if (Demo* d = demo.Get()) d->SetEnabled(false);
  if (Node* hint = UI.Get()) hint->SetActive(false);
}

// The list may show another item by now (the player walked on): that offer stays.
void item_PickWeapon::CloseOffer() {
  if (Demo* d = demo.Get(); d && IsCurrentObject()) d->DestroyAll();
}

void item_PickWeapon::ReleaseReservation() {
  if (reservedSlot_ == 0) return;
  // Cleared only if the slot still waits for this weapon, so a later reservation for another id
  // survives.
  if (GunManager* s = Slot(reservedSlot_); s && s->ReservedID == WeaponID) s->ReservedID = LootIds::EmptySlot;
  reservedSlot_ = 0;
}

void item_PickWeapon::SetIconSize(int type, int ID) {
  GunManager* s = Slot(type);
  if (!s) return;
  // Slot has already turned away anything but 1 and 2, so the else branch means slot 2.
  if (type == 1)
    s->SetIconSizeGun1(ID);
  else
    s->SetIconSizeGun2(ID);
}

void item_PickWeapon::SetIcon(int type) {
  GunManager* s = Slot(type);
  if (!s) return;
  s->Show(WeaponID);
  SetIconSize(type, WeaponID);
}

Engine::Routine item_PickWeapon::AfterSec(int slot) {
  co_await Engine::WaitSeconds{PickUpDelay};
  // Hands the reservation over: OnDestroy, which follows the removal, would otherwise free the
  // slot before it is filled.
  reservedSlot_ = 0;
  GetNode().Remove();
  // Slot 1's weapon is drawn through the event, while slot 2's only gets its carried model shown.
  if (slot == 1) Events::SwapWeaponRequested.Call(WeaponID);
  CloseOffer();
  if (slot == 2)
    if (const WeaponManager* m = Manager()) m->SetCarriedModel(WeaponID, true);
  // Needed for both slots, since this puts the weapon's id into the slot's display.
  SetIcon(slot);
}

Engine::Routine item_PickWeapon::GrenadeSec() {
  co_await Engine::WaitSeconds{PickUpDelay};
  // A grenade needs no slot, so nothing is reserved and nothing has to be handed over.
  if (WeaponManager* m = Manager()) m->AddGrenades(1);
  GetNode().Remove();
  CloseOffer();
}

Engine::Routine item_PickWeapon::HKSec() {
  co_await Engine::WaitSeconds{PickUpDelay};
  if (WeaponManager* m = Manager()) m->MKCount += 1;
  GetNode().Remove();
  CloseOffer();
}

void item_PickWeapon::VisitFields(Engine::FieldVisitor& v) {
  v("LootUI", LootUI);
  v("UI", UI);
  v("Gun1", Gun1);
  v("Gun2", Gun2);
  v("IHandlerGame", IHandlerGame);
  v("demo", demo);
  v("isBox", isBox);
  v("Ammo", Ammo);
  v("ammo", ammo);
  v("WeaponID", WeaponID);
  v("Name", Name);
  v("Description", Description);
}

}  // namespace Brakka
