/*
 * Handles a bag that is offered in the loot list and picked up through one trigger. Entering fills
 * the list and, if slot 1 has no bag, starts a delayed pick-up; leaving or being destroyed closes
 * the list, provided it still belongs to this bag. Leaving does not cancel a pick-up already
 * started.
 */
#include "game/match/item_PickBag.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/match/Demo.h"
#include "game/match/GunManager.h"

namespace Brakka {

using Engine::Node;

// started_ and pending_ are left at their defaults, so a copy made during a pick-up can still be
// taken.
item_PickBag::item_PickBag(const item_PickBag& o)
    : Engine::Behaviour(o),
      BAG(o.BAG),
      LootUI(o.LootUI),
      demo(o.demo),
      Gun1(o.Gun1),
      WeaponID(o.WeaponID),
      Name(o.Name),
      Description(o.Description),
      Icon(o.Icon) {}

void item_PickBag::FindReferences() {
  Engine::Scene& scene = GetNode().GetScene();
  if (!Gun1) Gun1 = scene.FindIncludingInactive("Gun1");
  if (!BAG) BAG = scene.FindIncludingInactive("lvthreebagobj");
  if (!LootUI) LootUI = scene.FindIncludingInactive("LootUI");
  if (!demo && LootUI) demo = LootUI->GetComponent<Demo>();
}

void item_PickBag::OnStart() {
  started_ = true;
  FindReferences();
}

GunManager* item_PickBag::Slot1() const { return Gun1 ? Gun1->GetComponent<GunManager>() : nullptr; }

void item_PickBag::OnTriggerEnter(Engine::Collider& other) {
  if (other.GetNode().tag != "Player") return;
  // The trigger may fire before OnStart has run.
  if (!started_) FindReferences();
  Demo* d = demo.Get();
  if (d) d->CurrentObject = GetNode();
  if (const GunManager* slot1 = Slot1(); slot1 && slot1->CurrentBAG == -1 && !pending_) {
    pending_ = true;
    StartRoutine(AfterSec());
  }
  if (!d) return;
  if (d->allGames.empty()) d->allGames.emplace_back();
  // The bag writes the last entry while weapons write the first, so in a longer list they do not
  // overwrite each other.
  d->allGames.back() = Game{WeaponID, Name, Description, Icon};
  if (d->IsEnabled())
    d->Load();
  else
    d->SetEnabled(true);
}

void item_PickBag::CloseList() {
  Demo* d = demo.Get();
  // An empty CurrentObject counts as this bag; a list showing another item is left alone.
  if (!d || (d->CurrentObject && d->CurrentObject.Get() != &GetNode())) return;
  d->DestroyAll();
  d->SetEnabled(false);
}

void item_PickBag::OnTriggerExit(Engine::Collider& other) {
  if (other.GetNode().tag == "Player") CloseList();
}

void item_PickBag::OnDestroy() { CloseList(); }

Engine::Routine item_PickBag::AfterSec() {
  co_await Engine::WaitSeconds{PickUpDelay};
  if (Node* bag = BAG.Get(); bag && !bag->Children().empty()) bag->Children().front()->SetActive(true);
  GetNode().Remove();
  isGoted = true;
  // Recorded only now, so until the delay ends pending_ alone prevents a second pick-up.
  if (GunManager* slot1 = Slot1()) slot1->CurrentBAG = 1;
}

void item_PickBag::VisitFields(Engine::FieldVisitor& v) {
  v("BAG", BAG);
  v("LootUI", LootUI);
  v("demo", demo);
  v("Gun1", Gun1);
  v("WeaponID", WeaponID);
  v("Name", Name);
  v("Description", Description);
}

}  // namespace Brakka
