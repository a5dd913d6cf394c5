#pragma once
// An interactive house door. Its node carries a trigger volume; while the player
// (tag "Player") stands in it, the door button DoorUI is shown and a click on it
// toggles this door: "Close Door" turns it by +90 degrees about its own up axis
// and then offers "Open Door", which turns it back by -90 degrees. The button is
// a Button whose first child carries the label Text; several doors may share it.
//
// Each stay in the volume binds the click once, however often the volume
// reports the player entering, so one click toggles the door exactly once; when
// the player leaves, the binding ends (a click from an older stay does nothing).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Collider;
class Node;
}  // namespace Engine

class HouseDoor : public Engine::Behaviour {
 public:
  static constexpr const char* OpenLabel = "Open Door";
  static constexpr const char* CloseLabel = "Close Door";

  /// The door button's object.
  Engine::Ref<Engine::Node> DoorUI;
  /// True: the button offers "Close Door"; false: "Open Door".
  bool DoorState = true;
  /// The button while the player is at the door.
  Engine::Ref<Engine::Button> CurrentButton;

  /// The button's action: toggles the door and its label.
  void OnOpen();
  /// Turns the door about its local up axis: -90 degrees when `Door`, +90 when not.
  void SetDoorState(bool Door);

  void VisitFields(Engine::FieldVisitor& v) override {
    v("DoorUI", DoorUI);
    v("DoorState", DoorState);
    v("CurrentButton", CurrentButton);
  }

 protected:
  void OnStart() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;

 private:
  void SetLabel(const char* text);

  // Names the current stay; a click bound during an earlier stay carries an older one.
  int binding_ = 0;
};
