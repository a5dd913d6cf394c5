#pragma once
// One of the two weapon slots of the HUD ("Gun1", "Gun2"): the weapon id it holds
// (-1 empty), its icon (the Image of the slot object's first child) and caption
// (the Text of its second child, optional), and its button. Slot 1 is the weapon
// that is drawn; slot 2 the one carried on the back.
//
// A slot is reserved from the moment a pick-up chooses it until the weapon
// arrives 0.1 s later, so a second weapon touched in between goes elsewhere.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Brakka {

class PlayerBehaviour;
class WeaponManager;

class GunManager : public Engine::Behaviour {
 public:
  Engine::Ref<PlayerBehaviour> playerBehaviour;
  Engine::Ref<WeaponManager> weaponManager;
  /// The slot managers of slot 1 and slot 2 (this one among them).
  Engine::Ref<GunManager> Gun1, Gun2;
  /// The weapon id in this slot, -1 empty.
  int CurrentID = -1;
  /// On slot 1: 1 once a backpack is carried, else -1.
  int CurrentBAG = -1;
  /// The two ids before the last exchange of the slots.
  int LastSaved1 = -1, LastSaved2 = -1;
  /// The weapon id on its way into this slot, -1 when none.
  int ReservedID = -1;
  /// Found on the first and second child when not set.
  Engine::Ref<Engine::Image> icon;
  Engine::Ref<Engine::Text> caption;

  /// Holds a weapon or has one on its way.
  bool IsTaken() const { return CurrentID != -1 || ReservedID != -1; }
  /// The weapon held, else the one on its way, else -1.
  int HeldOrComing() const { return CurrentID != -1 ? CurrentID : ReservedID; }

  /// The slot button of slot 1: draws this slot's weapon, or puts it away when it
  /// is in hand (its model then shows on the back). Ignored while the player could
  /// not change weapons (paused, reloading, mid-change, throwing, driving, dead)
  /// or while the slot is empty.
  void Gun();
  /// The slot button of slot 2: exchanges the two slots and draws the weapon that
  /// comes into slot 1. Ignored while slot 2 is empty or the player could not
  /// change weapons.
  void GunTwo();
  void SetIconSizeGun1(int ID);
  void SetIconSizeGun2(int ID);
  /// Puts weapon `id` into this slot: id, icon sprite, icon size, caption; the
  /// slot object is shown. Clears the reservation.
  void Show(int id);
  /// Icon sprite, size and caption of weapon `id`, nothing else.
  void SetIconOf(int id);

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnCreate() override;

 private:
  bool PlayerCanSwap() const;
  void FindWidgets();
};

}  // namespace Brakka
