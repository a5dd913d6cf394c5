// PlayerBehaviour, combat half: aiming, firing, reloading, the weapon slots with
// their animated change, picking up and dropping, and the crosshair ray.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/WeaponPickUp.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;

PlayerWeapon* PlayerBehaviour::CurrentWeaponBehaviour() const { return weaponSettings.CurrentWeapon.Get(); }

// An index outside 0..13 and an empty slot both give nullptr, so callers need only the one test
// before using a slot.
PlayerWeapon* PlayerBehaviour::SlotWeapon(int index) const {
  if (index < 0 || index >= MaxWeaponCount) return nullptr;
  return weaponSettings.AllWeapons[static_cast<size_t>(index)].Get();
}

bool PlayerBehaviour::CanPickUpWeapon() const {
  for (const auto& slot : weaponSettings.AllWeapons)
    if (!slot) return true;
  return false;
}

// Accepts null, so callers can pass the weapon in hand without first asking whether the player is
// unarmed.
void PlayerBehaviour::ShowWeapon(PlayerWeapon* weapon, bool show) const {
  if (weapon) weapon->GetNode().SetActive(show);
}

// --- start-up -------------------------------------------------------------------------------------

void PlayerBehaviour::InitialiseWeapons() {
  // Hide everything first; the weapon to start with becomes visible only when the change clip
  // reaches UnequipEvent.
  for (const auto& slot : weaponSettings.AllWeapons) ShowWeapon(slot.Get(), false);
  // The start weapon is matched to a slot by its node's tag, not by identity, and the first slot
  // with that tag wins.
  if (const PlayerWeapon* start = weaponSettings.CurrentWeapon.Get()) {
    const std::string& tag = start->GetNode().tag;
    for (int i = 0; i < MaxWeaponCount; ++i)
      if (const PlayerWeapon* w = SlotWeapon(i); w && w->GetNode().tag == tag) {
        SetCurrentWeapon(i);
        return;
      }
  }
  // Reached without a start weapon or when no slot carries its tag: the player begins unarmed, and
  // UnequipEvent then empties CurrentWeapon.
  ChangeWeaponUtility(true);
}

// --- crosshair ray --------------------------------------------------------------------------------

void PlayerBehaviour::UpdateFirePoint() {
  if (const Engine::Camera* camera = Engine::Camera::Main()) {
    const Engine::Vector2 size = camera->ScreenSize();
    // Halved as whole pixels: a width of 1919 gives 959, not 959.5.
    const Engine::Vector2 centre(static_cast<float>(static_cast<int>(size.x) / 2),
                                 static_cast<float>(static_cast<int>(size.y) / 2));
    Engine::RayHit hit;
    if (Engine::Physics::Raycast(camera->ScreenPointToRay(centre), hit, Engine::PhysicsWorld::Infinity,
                                 weaponSettings.shootingLayers)) {
      FirePoint = hit.point;
      FireHitObject = hit.node;
      return;
    }
  }
  // No camera, or nothing under the crosshair: aim at the LookAt node, or 100 m ahead of the
  // player without one. FireHitObject is emptied so that it never keeps the node of an earlier
  // frame.
  const Engine::Node* lookAt = IkSettings.LookAt.Get();
  FirePoint = lookAt ? lookAt->Position() : GetNode().Position() + GetNode().Forward() * 100.0f;
  FireHitObject = nullptr;
}

// --- aiming ---------------------------------------------------------------------------------------

void PlayerBehaviour::OnAimActivateRequested() {
  const PlayerWeapon* weapon = CurrentWeaponBehaviour();
  // These conditions block switching aiming off as well as on. Reloading and weapon changes end
  // aiming themselves, so nothing is left to switch off while they run.
  if (!IsAlive || !weapon || !weapon->ScopeSettings.IsAimingAvailable || IsReloading || IsDrivingVehicle ||
      IsSwapingWeapon)
    return;
  if (IsAiming) DeactivateAiming();
  else ActivateAiming();
}

void PlayerBehaviour::ActivateAiming() {
  IsAiming = true;
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->ScopeActive();
  PlaySound(sounds.ZoomInSound);
  Events::PlayerAimActivated.Call();
}

// The scope is closed on the weapon still in hand, so callers must run this before they replace or
// clear CurrentWeapon.
void PlayerBehaviour::DeactivateAiming() {
  IsAiming = false;
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->ScopeDisactivate();
  PlaySound(sounds.ZoomOutSound);
  Events::PlayerAimDeactivated.Call();
}

// --- firing ---------------------------------------------------------------------------------------

void PlayerBehaviour::OnFireRequested() {
  if (!IsAlive) return;
  if (IsLive()) {
    // A routine left from the previous request would clear IsFire too early for this one, so it is
    // stopped before a new one starts. This comes before the weapon tests: IsFire also rises for a
    // request that fires no shot, as when unarmed or driving.
    StopRoutine(fireCoroutine.handle);
    fireCoroutine.handle = StartRoutine(UpdateIsFire());
  }
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (!weapon || IsThrowingGrenade) return;
  if (weapon->CanShoot() && !IsDrivingVehicle) Fire();
}

Engine::Routine PlayerBehaviour::UpdateIsFire() {
  IsFire = true;
  // Two waits, because the first may end with the very frame of the request; the second keeps the
  // flag up through the following frame, for readers that run earlier in the frame than the
  // request did.
  co_await Engine::EndOfFrame{};
  co_await Engine::EndOfFrame{};
  IsFire = false;
}

// Needs a weapon in hand; OnFireRequested has checked that. The shot goes to the FirePoint last
// found by UpdateFirePoint.
void PlayerBehaviour::Fire() {
  PlayerWeapon& weapon = *CurrentWeaponBehaviour();
  weapon.Fire(FirePoint);
  Events::PlayerFire.Call();
  // The last round asks for a reload through the request event, like any other reload, instead of
  // calling Reload() past its conditions.
  if (weapon.BulletsInMag == 0) Events::ReloadRequested.Call();
}

// --- reloading ------------------------------------------------------------------------------------

void PlayerBehaviour::OnReloadRequested() {
  const PlayerWeapon* weapon = CurrentWeaponBehaviour();
  if (!IsAlive || !weapon || IsReloading || IsThrowingGrenade || IsDrivingVehicle || !weapon->CanReload()) return;
  Reload();
}

// Needs a weapon in hand, as checked by OnReloadRequested. IsReloading stays set until the clip
// calls FinishedReloading, and meanwhile blocks aiming, swapping, grenades and a second reload.
void PlayerBehaviour::Reload() {
  IsReloading = true;
  if (Engine::Animator* a = _animator.Get()) a->SetTrigger(animationsParameters.reloadTrigger);
  CurrentWeaponBehaviour()->Reload();
  if (IsAiming) DeactivateAiming();
}

void PlayerBehaviour::FinishedReloading() {
  // The hand can be empty by now, since a weapon may be dropped during its reload; the flag must
  // be cleared all the same.
  if (PlayerWeapon* weapon = CurrentWeaponBehaviour()) weapon->ReloadFinished();
  IsReloading = false;
  Events::PlayerReloaded.Call();
}

// --- weapon slots ---------------------------------------------------------------------------------

void PlayerBehaviour::OnSwapWeaponRequested(int weaponIndex) {
  if (!IsAlive || IsSwapingWeapon || IsReloading || IsThrowingGrenade || IsDrivingVehicle) return;
  SetCurrentWeapon(weaponIndex);
}

// Only prepares the change: it starts the clip and records in IsUnarmedMode which way UnequipEvent
// shall go. CurrentWeapon stays untouched, so the old weapon remains visible until that event.
void PlayerBehaviour::ChangeWeaponUtility(bool hideWeapon) {
  if (IsAiming) DeactivateAiming();
  PlaySound(sounds.ChangeWeaponSound);
  Engine::Animator* a = _animator.Get();
  if (a) a->SetTrigger(animationsParameters.changeWeaponTrigger);
  IsUnarmedMode = hideWeapon;
  if (a) a->SetInt(animationsParameters.weaponInt, hideWeapon ? -1 : 0);
}

// With slot 2 in hand, a request for 2 puts it away. A request for 5 sets CurrentWeaponIndex to 5
// at once, while CurrentWeapon remains the weapon of slot 2 until UnequipEvent.
void PlayerBehaviour::SetCurrentWeapon(int weaponIndex) {
  if (!SlotWeapon(weaponIndex)) return;
  if (weaponIndex == CurrentWeaponIndex) {
    ChangeWeaponUtility(true);
    return;
  }
  ChangeWeaponUtility(false);
  CurrentWeaponIndex = weaponIndex;
}

// Unlike SetCurrentWeapon, naming the slot already selected draws it again instead of putting it
// away.
void PlayerBehaviour::SetCurrentWeaponUtiliy(int weaponIndex) {
  ChangeWeaponUtility(false);
  CurrentWeaponIndex = weaponIndex;
}

void PlayerBehaviour::StartChangingWeapon() { IsSwapingWeapon = true; }
void PlayerBehaviour::FinishChangingWeapon() { IsSwapingWeapon = false; }

void PlayerBehaviour::UnequipEvent() {
  // The old weapon is reached through CurrentWeapon, because CurrentWeaponIndex may already name
  // the new slot. It must be hidden before CurrentWeapon is overwritten below.
  ShowWeapon(CurrentWeaponBehaviour(), false);
  if (IsUnarmedMode) {
    CurrentWeaponIndex = -1;
    weaponSettings.CurrentWeapon = nullptr;
    Events::PlayerHideWeapon.Call();
    return;
  }
  weaponSettings.CurrentWeapon = SlotWeapon(CurrentWeaponIndex);
  ShowWeapon(CurrentWeaponBehaviour(), true);
  Events::PlayerShowWeapon.Call();
}

// --- picking up and dropping ----------------------------------------------------------------------

void PlayerBehaviour::PickUpWeapon(PlayerWeapon& newWeapon) {
  int slot = 0;
  // The lowest empty slot is taken: with 0 and 1 filled and 2 empty, the weapon goes into 2.
  for (int i = 0; i < MaxWeaponCount; ++i)
    if (!weaponSettings.AllWeapons[static_cast<size_t>(i)]) {
      weaponSettings.AllWeapons[static_cast<size_t>(i)] = &newWeapon;
      slot = i;
      break;
    }
  SetCurrentWeapon(slot);
  Events::PlayerPickedUpWeapon.Call(&newWeapon);
}

void PlayerBehaviour::OnDropWeaponRequested(int weaponIndex) {
  if (!IsAlive || IsUnarmedMode || IsDrivingVehicle) return;
  DropWeapon(weaponIndex);
}

void PlayerBehaviour::DropWeapon(int dropWeaponIndex) {
  PlayerWeapon* weapon = SlotWeapon(dropWeaponIndex);
  if (!weapon) return;
  // A weapon without a WeaponPickUp cannot lie on the ground, so it stays in its slot; this is
  // tested before any state changes.
  WeaponPickUp* pickUp = weapon->GetNode().GetComponent<WeaponPickUp>();
  if (!pickUp) return;

  if (IsAiming) DeactivateAiming();
  PlaySound(sounds.ChangeWeaponSound);
  // The selected weapon leaves without a change clip, so the unarmed state that UnequipEvent would
  // otherwise set is set here directly.
  if (dropWeaponIndex == CurrentWeaponIndex) {
    IsUnarmedMode = true;
    if (Engine::Animator* a = _animator.Get()) a->SetInt(animationsParameters.weaponInt, -1);
    weaponSettings.CurrentWeapon = nullptr;
    CurrentWeaponIndex = -1;
  }
  // Dropped in the middle of a change away from it: the switch point must not
  // hide the weapon that now lies on the ground.
  if (weaponSettings.CurrentWeapon == weapon) weaponSettings.CurrentWeapon = nullptr;

  // A weapon dropped from a slot that is not in hand is still hidden and has to be shown to be
  // seen on the ground.
  ShowWeapon(weapon, true);
  pickUp->Drop(GetNode());
  // The slot is emptied before the event, so listeners already find it free.
  weaponSettings.AllWeapons[static_cast<size_t>(dropWeaponIndex)] = nullptr;
  Events::PlayerDropWeapon.Call(weapon);
}

}  // namespace Brakka
