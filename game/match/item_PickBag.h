#pragma once
// The backpack lying in the world. Walked into while no bag is carried, it is
// taken 0.398 s later: the bag shows on the player ("lvthreebagobj", its first
// child) and slot 1 records it. `isGoted` tells the vehicle buttons that a bag is
// carried; it belongs to one match (the match's WeaponManager clears it).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Node;
}

namespace Brakka {

class Demo;
class GunManager;

class item_PickBag : public Engine::Behaviour {
 public:
  static constexpr float PickUpDelay = 0.398f;
  /// The player has picked up a bag in this match.
  static inline bool isGoted = false;

  /// "lvthreebagobj": the bag model on the player.
  Engine::Ref<Engine::Node> BAG;
  Engine::Ref<Engine::Node> LootUI;
  Engine::Ref<Demo> demo;
  Engine::Ref<Engine::Node> Gun1;
  int WeaponID = 398;
  std::string Name = "Backpack", Description;
  Engine::Sprite Icon;

  item_PickBag() = default;
  item_PickBag(const item_PickBag& o);

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;
  void OnDestroy() override;

 private:
  Engine::Routine AfterSec();
  void FindReferences();
  GunManager* Slot1() const;
  void CloseList();

  bool started_ = false;
  bool pending_ = false;
};

}  // namespace Brakka
