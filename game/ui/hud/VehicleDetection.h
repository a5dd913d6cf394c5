#pragma once
// The vehicle prompt: a get-in button while the player stands by a car, a get-out
// button while driving. Both buttons call OnUseVehicleClick (get-in with 0,
// get-out with 1), which raises Events::UseVehicleRequested; the vehicle ability
// decides whether that means getting in or out. The backpack the player wears
// (once collected) vanishes with the body on entry and comes back on exit.
#include <functional>

#include "engine/core/Ref.h"
#include "game/framework/CanvasElement.h"

namespace Engine {
class Node;
}

namespace Brakka::UI {

class VehicleDetection : public Vessik::UI::CanvasElement {
 public:
  Engine::Ref<Engine::Node> getInVehichleUI;
  Engine::Ref<Engine::Node> getOutVehicleUI;
  /// The backpack model worn by the player; may be empty.
  Engine::Ref<Engine::Node> BAG;
  /// Whether the player has collected the backpack; the loot layer sets it. Empty
  /// means no backpack in this scene.
  std::function<bool()> isBagCollected;

  VehicleDetection() = default;
  VehicleDetection(const VehicleDetection& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  /// With the backpack collected, type 1 shows it and 0 hides it (the get-out and
  /// get-in buttons); every type raises the request.
  void OnUseVehicleClick(int type);

  void OnPlayerDetectVehicle();
  void OnPlayerUndetectVehicle();
  void OnPlayerGetInVehicle();
  void OnPlayerGetOutVehicle();
};

}  // namespace Brakka::UI
