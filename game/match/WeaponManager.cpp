/*
 * Keeps the player's carried loot in step with the screen and the world. Each frame it applies the
 * time scale, copies the weapon index from the player, refreshes the counters and then advances a
 * running medical-kit use. Buttons and loot items change the counts and the Timer flag between
 * frames, and OnFrame acts on them. The static instance and currentWeapon outlive a scene, so
 * OnCreate sets them afresh.
 */
#include "game/match/WeaponManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/match/item_PickBag.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

// Leaves out appliedSpeed_ and the shown counts, so a copy begins with their defaults and writes
// its own time scale and labels on its first frame. A new field that copies should keep must be
// added to this list.
WeaponManager::WeaponManager(const WeaponManager& o)
    : Engine::Behaviour(o),
      WeaponIcons(o.WeaponIcons),
      WeaponNames(o.WeaponNames),
      WeaponPKs(o.WeaponPKs),
      playerBehaviour(o.playerBehaviour),
      GrenadeCountText(o.GrenadeCountText),
      MKCountText(o.MKCountText),
      HKUI(o.HKUI),
      Speed(o.Speed),
      pouch(o.pouch),
      CurrentWeaponID(o.CurrentWeaponID),
      GrenadeCount(o.GrenadeCount),
      MKCount(o.MKCount),
      TimerCount(o.TimerCount),
      Timer(o.Timer) {}

void WeaponManager::OnCreate() {
  instance = this;
  currentWeapon = -1;
  // A bag carried in an earlier match is not carried in this one.
  item_PickBag::isGoted = false;
  Events::GameResumed += Listener::Of<&WeaponManager::OnGameResumed>(this);
}

void WeaponManager::OnDestroy() {
  Events::GameResumed -= Listener::Of<&WeaponManager::OnGameResumed>(this);
  // Another manager may have registered itself since, and its pointer must survive this one's
  // removal.
  if (instance == this) instance = nullptr;
}

void WeaponManager::OnStart() {
  if (!playerBehaviour) playerBehaviour = GetNode().GetScene().FindWithTag("Player");
  for (const auto& model : WeaponPKs)
    if (Engine::Node* n = model.Get()) n->SetActive(false);
  // A use already running at start keeps its panel visible.
  if (HKUI && !Timer) HKUI->SetActive(false);
}

// The pause sets the time scale to 0 and the resume back to 1: our own setting
// goes back in once play goes on.
void WeaponManager::OnGameResumed() { appliedSpeed_ = std::numeric_limits<float>::quiet_NaN(); }

PlayerBehaviour* WeaponManager::Player() const {
  const Engine::Node* n = playerBehaviour.Get();
  return n ? n->GetComponent<PlayerBehaviour>() : nullptr;
}

void WeaponManager::OnFrame() {
  Engine::World& world = GetWorld();
  // The comparison is negated because NaN equals nothing: after creation or a resume it forces a
  // write, whatever Speed is.
  if (!GameManager::IsGamePaused && !(appliedSpeed_ == Speed)) {
    world.Time().timeScale = Speed;
    appliedSpeed_ = Speed;
  }

  PlayerBehaviour* player = Player();
  currentWeapon = player ? player->CurrentWeaponIndex : -1;
  CurrentWeaponID = currentWeapon;
  // Runs before the early returns below, so the labels stay current when no kit is in use.
  WriteCounters();

  if (!Timer) return;
  // Death cancels the use before the countdown can finish, so the kit is not spent.
  if (player && !player->IsAlive) {
    onMKCancel();
    return;
  }
  // The frame that brings the time to 0.1 or below still returns here, and the next one completes
  // the use. With steps of 0.5 s, ten frames take 5 down to 0 and the eleventh heals.
  if (TimerCount > 0.1f) {
    TimerCount -= world.Time().gameDelta;
    if (Engine::Log::Enabled(Engine::LogLevel::Debug))
      Engine::Log::Debug("WeaponManager: medical kit, " + std::to_string(TimerCount) + " s left");
    return;
  }
  Timer = false;
  TimerCount = MedicalKitTime;
  if (HKUI) HKUI->SetActive(false);
  // The label was written earlier in this frame, so it shows the lower count on the next one.
  MKCount -= 1;
  if (player) player->AddDeltaHP(MedicalKitHealth);
}

void WeaponManager::AddGrenades(int count) {
  // The pouch is raised first and its new total copied: 2 in the pouch plus 3 picked up leaves 5
  // in both.
  if (Brakka::GrenadePouch* p = pouch.Get())
    GrenadeCount = p->Count += count;
  else
    GrenadeCount += count;
}

void WeaponManager::WriteCounters() {
  // The pouch wins over GrenadeCount, so with a pouch set a direct change to GrenadeCount is
  // overwritten here.
  if (const Brakka::GrenadePouch* p = pouch.Get()) GrenadeCount = p->Count;
  // Only a change is written: a text edit re-lays the label out.
  if (GrenadeCount != shownGrenades_) {
    if (Engine::Text* t = GrenadeCountText.Get()) t->text = std::to_string(GrenadeCount);
    shownGrenades_ = GrenadeCount;
  }
  if (MKCount != shownKits_) {
    if (Engine::Text* t = MKCountText.Get()) t->text = std::to_string(MKCount);
    shownKits_ = MKCount;
  }
}

void WeaponManager::Gun1() {
  Events::SwapWeaponRequested.Call(CurrentWeaponID);
  Engine::Log::Debug("WeaponManager: put away weapon " + std::to_string(CurrentWeaponID));
}

void WeaponManager::onMK() {
  if (MKCount < 1) return;
  if (HKUI) HKUI->SetActive(true);
  Timer = true;
  // Refills the countdown, so calling this during a use starts the full time again without
  // spending a kit.
  TimerCount = MedicalKitTime;
}

void WeaponManager::onMKCancel() {
  Timer = false;
  if (HKUI) HKUI->SetActive(false);
  TimerCount = MedicalKitTime;
}

const Engine::Sprite* WeaponManager::IconFor(int id) const {
  if (id < 0 || id >= static_cast<int>(WeaponIcons.size())) return nullptr;
  return &WeaponIcons[static_cast<size_t>(id)];
}

const std::string& WeaponManager::NameFor(int id) const {
  // The result is a reference, so the empty caption must be static to outlive the call.
  static const std::string none;
  if (id < 0 || id >= static_cast<int>(WeaponNames.size())) return none;
  return WeaponNames[static_cast<size_t>(id)];
}

void WeaponManager::SetCarriedModel(int id, bool show) const {
  if (id < 0 || id >= static_cast<int>(WeaponPKs.size())) return;
  if (Engine::Node* n = WeaponPKs[static_cast<size_t>(id)].Get()) n->SetActive(show);
}

void WeaponManager::Validate() {
  // Written as a negated test so that NaN is also replaced by 1.
  if (!(Speed >= 0)) {
    Engine::Log::Error("WeaponManager: Speed (the time scale) cannot be negative; using 1.");
    Speed = 1;
  }
}

void WeaponManager::VisitFields(Engine::FieldVisitor& v) {
  for (auto& n : WeaponPKs) v("WeaponPKs", n);
  for (auto& n : WeaponNames) v("WeaponNames", n);
  v("playerBehaviour", playerBehaviour);
  v("pouch", pouch);
  v("CurrentWeaponID", CurrentWeaponID);
  v("GrenadeCount", GrenadeCount);
  v("MKCount", MKCount);
  v("GrenadeCountText", GrenadeCountText);
  v("MKCountText", MKCountText);
  v("HKUI", HKUI);
  v("Speed", Speed);
  v("TimerCount", TimerCount);
  v("Timer", Timer);
}

}  // namespace Brakka
