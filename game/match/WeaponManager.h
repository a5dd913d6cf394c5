#pragma once
// The loot layer's bookkeeping of what the player carries besides the weapons in
// the two HUD slots: grenades and medical kits with their counters on screen, the
// models of carried weapons that are not in hand (on the player's back), the slot
// icons, and the timed use of a medical kit. One per match scene, on the object
// named "IHandlerGame".
//
// It also holds the game's time scale setting `Speed`: written to the world only
// when the setting changes (or the game resumes), never while the game is paused,
// so it does not undo a pause.
//
// The medical kit takes about 4.9 s of game time (it waits while the game is
// paused) and is consumed only when the use completes: +100 health, clamped.
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/player/grenades/GrenadePouch.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace Brakka {

class PlayerBehaviour;

class WeaponManager : public Engine::Behaviour {
 public:
  /// The player's current weapon index, copied every frame; -1 unarmed. Shared by
  /// the slot buttons.
  static inline int currentWeapon = -1;
  /// The manager of the running match, or nullptr. Set at creation, cleared when
  /// that manager goes. The grenade buttons read GrenadeCount through it.
  static inline WeaponManager* instance = nullptr;

  /// Seconds a medical kit takes, and the health it gives.
  static constexpr float MedicalKitTime = 5;
  static constexpr float MedicalKitHealth = 100;

  // --- scene values -----------------------------------------------------------------------
  /// Slot icon per weapon id.
  std::vector<Engine::Sprite> WeaponIcons;
  /// Caption under a slot's icon per weapon id (optional).
  std::vector<std::string> WeaponNames;
  /// Model of a carried weapon that is not in hand, per weapon id (may be empty).
  std::vector<Engine::Ref<Engine::Node>> WeaponPKs;
  /// The object tagged "Player", found at start when not set.
  Engine::Ref<Engine::Node> playerBehaviour;
  Engine::Ref<Engine::Text> GrenadeCountText, MKCountText;
  /// Shown while a medical kit is being used.
  Engine::Ref<Engine::Node> HKUI;
  /// The game's time scale.
  float Speed = 1;
  /// The player's grenade pouch, which the player's throw draws from. When set, it
  /// holds the count: grenades picked up go into it and GrenadeCount mirrors it
  /// every frame, so the loot layer, the buttons and the throw never disagree.
  Engine::Ref<Brakka::GrenadePouch> pouch;

  // --- state ------------------------------------------------------------------------------
  /// Copy of currentWeapon.
  int CurrentWeaponID = -1;
  /// Grenades carried; the grenade buttons throw only while it is above 0 and take one per throw.
  /// A copy of the pouch's count when there is a pouch.
  int GrenadeCount = 0;
  /// Adds grenades to the pouch, or to GrenadeCount without one.
  void AddGrenades(int count);
  /// Medical kits carried.
  int MKCount = 0;
  /// Game seconds left of the medical-kit use.
  float TimerCount = MedicalKitTime;
  /// A medical kit is being used.
  bool Timer = false;

  WeaponManager() = default;
  WeaponManager(const WeaponManager& o);

  // --- on-screen buttons --------------------------------------------------------------------
  /// Puts the weapon in hand away (a swap request for it).
  void Gun1();
  /// Starts (or restarts) a medical-kit use when at least one kit is carried.
  void onMK();
  /// Stops the use; the kit is kept.
  void onMKCancel();

  // --- used by the loot items and the slots ---------------------------------------------------
  /// The icon of weapon `id`, or nullptr for an id without one.
  const Engine::Sprite* IconFor(int id) const;
  /// The caption of weapon `id`, or "" when none.
  const std::string& NameFor(int id) const;
  /// Shows or hides the carried model of weapon `id`; ids without a model are ignored.
  void SetCarriedModel(int id, bool show) const;
  PlayerBehaviour* Player() const;

  void VisitFields(Engine::FieldVisitor& v) override;
  /// Speed >= 0.
  void Validate() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnGameResumed();
  void WriteCounters();

  /// The Speed last written to the world; NaN asks for a write at the next unpaused frame.
  float appliedSpeed_ = std::numeric_limits<float>::quiet_NaN();
  int shownGrenades_ = -1, shownKits_ = -1;
};

}  // namespace Brakka
