/*
 * Builds the loot list from allGames and turns a click on an entry into a weapon swap. Load binds
 * the button of each entry to its record's index; the click returns that index to ItemClicked,
 * which looks up the ID and hands it to pickWeapon. CurrentObject is shared by both halves: its
 * name decides the tint of the last entry, and its item_PickWeapon must match the clicked ID.
 * Records must be filled in before Load, because the entries copy icon and texts when they are
 * made.
 */
#include "game/match/Demo.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/BaseText.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/match/GunManager.h"
#include "game/match/LootIds.h"
#include "game/match/WeaponManager.h"
#include "game/match/item_PickWeapon.h"

namespace Brakka {

using Engine::Node;
using Vessik::Core::Events;

GunManager* Demo::Slot1() const { return gun1 ? gun1->GetComponent<GunManager>() : nullptr; }
GunManager* Demo::Slot2() const { return gun2 ? gun2->GetComponent<GunManager>() : nullptr; }

// Blanks every record, including those already filled in, so the records have to be written after
// this call. A negative size counts as 0.
void Demo::SetArraySize(int val) { allGames.assign(static_cast<size_t>(val < 0 ? 0 : val), Game{}); }

void Demo::OnEnable() { Load(); }

void Demo::OnDisable() { DestroyAll(); }

// RemoveNow rather than Remove, so that Load does not build new entries beside the old ones.
// Entries that are gone already are skipped.
void Demo::DestroyAll() {
  for (auto& entry : entries_)
    if (Node* n = entry.Get()) n->RemoveNow();
  entries_.clear();
}

void Demo::Load() {
  DestroyAll();
  const Node* prototype = buttonTemplate.Get();
  if (!prototype) {
    Engine::Log::Error("Demo: no buttonTemplate; the loot list cannot show its entries.");
    return;
  }
  Node& parent = content ? *content.Get() : GetNode();
  // The click handler holds a Ref and looks it up on each click, so a click that comes after this
  // component is gone does nothing.
  Engine::Ref<Demo> self(this);
  for (size_t i = 0; i < allGames.size(); ++i) {
    const Game& record = allGames[i];
    Node& entry = GetNode().GetScene().Spawn(*prototype, &parent);
    entry.SetActive(true);
    // Entry i hangs i * 70 units below the template's place: the third one (i = 2) is 140 lower.
    if (auto* rect = entry.GetComponent<Engine::RectTransform>())
      rect->anchoredPosition.y -= EntryStep * static_cast<float>(i);
    const auto& children = entry.Children();
    if (children.size() > 0)
      if (auto* icon = children[0]->GetComponent<Engine::Image>()) icon->sprite = record.Icon;
    if (children.size() > 1)
      if (auto* name = children[1]->GetComponent<Engine::Text>()) name->text = record.Name;
    if (children.size() > 2)
      if (auto* description = children[2]->GetComponent<Engine::Text>()) description->text = record.Description;
    if (auto* button = entry.GetComponent<Engine::Button>())
      Vessik::UI::ButtonExtension::AddEventListener(*button, static_cast<int>(i), [self](int index) {
        if (Demo* d = self.Get()) d->ItemClicked(index);
      });
    entries_.emplace_back(entry);
    g = entry;
  }
  if (Node* last = g.Get())
    if (auto* image = last->GetComponent<Engine::Image>()) image->color = LastEntryColor();
}

// Grenades and kits count as having a free place whatever is carried, the bag depends on slot 1's
// CurrentBAG, and other names follow the weapon rule. There a reserved slot counts as full: with a
// weapon in slot 1 and one on its way to slot 2, the result is ReplaceColor. Names must match
// exactly, "(Clone)" included.
Engine::Color Demo::LastEntryColor() const {
  const GunManager* s1 = Slot1();
  const GunManager* s2 = Slot2();
  const Node* current = CurrentObject.Get();
  const std::string name = current ? current->name : std::string();
  if (name == "Grenade(PickUp)(Clone)" || name == "HK(Clone)") return FreePlaceColor;
  if (name == "BackPack_0(Clone)") return s1 && s1->CurrentBAG != -1 ? ReplaceColor : FreePlaceColor;
  if (!s1 || !s1->IsTaken()) return FreePlaceColor;
  return s2 && s2->IsTaken() ? ReplaceColor : FreePlaceColor;
}

void Demo::ItemClicked(int itemIndex) {
  if (GameManager::IsGamePaused) return;
  // The index dates from when the entry was made, and allGames may have been resized since.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(allGames.size())) return;
  pickWeapon(allGames[static_cast<size_t>(itemIndex)].ID);
  DestroyAll();
}

void Demo::pickWeapon(int Receive) {
  GunManager* slot1 = Slot1();
  Node* current = CurrentObject.Get();
  // Only a weapon, offered by the item the player stands on, with a weapon in slot 1.
  if (!LootIds::IsWeapon(Receive) || !slot1 || !LootIds::IsWeapon(slot1->CurrentID) || !current) return;
  // The clicked entry may describe another item than the one touched last, so the ids must agree.
  // An item whose pick-up is already under way is left to finish.
  item_PickWeapon* item = current->GetComponent<item_PickWeapon>();
  if (!item || item->WeaponID != Receive || item->IsPickPending()) return;

  if (Receive == slot1->CurrentID) {
    Events::ReloadRequested.Call();
    current->Remove();
    return;
  }
  // The weapon is carried in slot 2 already: the item (whose ammunition was taken) goes.
  if (const GunManager* slot2 = Slot2(); slot2 && slot2->CurrentID == Receive) {
    current->Remove();
    return;
  }

  // Read before the swap is requested, so the steps below still name the old weapon even if the
  // slot changes meanwhile.
  const int replaced = slot1->CurrentID;
  Events::SwapWeaponRequested.Call(Receive);
  const size_t index = static_cast<size_t>(replaced);
  if (const Node* ground = index < Weapon.size() ? Weapon[index].Get() : nullptr)
    GetNode().GetScene().Spawn(*ground, current->Position(), current->Rotation(), current->Parent());
  else
    Engine::Log::Error("Demo: no ground template for weapon id " + std::to_string(replaced) +
                       "; the replaced weapon is not left on the ground.");
  // Neither weapon belongs on the back now: the old one lies on the ground and the new one goes
  // into the hand.
  if (const WeaponManager* m = weaponManager.Get()) {
    m->SetCarriedModel(replaced, false);
    m->SetCarriedModel(Receive, false);
  }
  // Remove takes effect at the end of the frame, so item can still be used on the next line.
  current->Remove();
  item->SetIcon(1);
}

void Demo::VisitFields(Engine::FieldVisitor& v) {
  v("weaponManager", weaponManager);
  for (auto& n : Weapon) v("Weapon", n);
  v("CurrentObject", CurrentObject);
  v("buttonTemplate", buttonTemplate);
  v("gun1", gun1);
  v("gun2", gun2);
  for (Game& r : allGames) {
    v("allGames.ID", r.ID);
    v("allGames.Name", r.Name);
    v("allGames.Description", r.Description);
  }
  v("g", g);
  v("content", content);
}

}  // namespace Brakka
