#pragma once
// The touch panel of the car: forward and backward pedals, left and right, and
// the brake, each written into the shared input on press and cleared on release.
// Shown only while driving (on getting in, and on resume while driving); hidden
// on getting out, on pause and at the end of the match. When it hides it clears
// everything it wrote, so a pedal held at that moment does not stay down.
#include "game/framework/CanvasElement.h"

namespace Brakka {

class VehicleMobileInput : public Vessik::UI::CanvasElement {
 public:
  void OnVehicleFwdDown();
  void OnVehicleFwdUp();
  void OnVehicleBwdDown();
  void OnVehicleBwdUp();
  void OnVehicleRightDown();
  void OnVehicleRightUp();
  void OnVehicleLeftDown();
  void OnVehicleLeftUp();
  void OnBrakeDown();
  void OnBrakeUp();
  /// Show only while the player is driving.
  void OnGameResumed();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartHiding() override;
};

}  // namespace Brakka
