/*
 * Shows a shared button while the player is at the door and lets its clicks swing the door.
 * OnTriggerEnter adds a click handler, which is not taken off the button again; binding_ is what
 * silences it once OnTriggerExit has run.
 */
#include "game/match/HouseDoor.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
bool IsPlayer(const Engine::Collider& c) { return c.GetNode().tag == "Player"; }
}  // namespace

void HouseDoor::OnStart() {
  CurrentButton = nullptr;
  if (Engine::Node* ui = DoorUI.Get())
    ui->SetActive(false);
  else
    Engine::Log::Error("HouseDoor: no DoorUI set on '" + GetNode().name + "'; the door cannot be used.");
}

void HouseDoor::OnTriggerEnter(Engine::Collider& other) {
  if (!IsPlayer(other)) return;
  Engine::Node* ui = DoorUI.Get();
  if (!ui) return;
  ui->SetActive(true);
  // CurrentButton doubles as the mark that this stay is bound, so a repeated enter just refreshes
  // the label.
  if (!CurrentButton) {
    Engine::Button* button = ui->GetComponent<Engine::Button>();
    if (!button) {
      Engine::Log::Error("HouseDoor: DoorUI '" + ui->name + "' has no Button.");
      return;
    }
    CurrentButton = button;
    Engine::Ref<HouseDoor> self(this);
    // The first stay captures 1, leaving raises binding_ to 2, and the next stay captures 3, so
    // the first handler no longer matches.
    const int stay = ++binding_;
    button->onClick.Add([self, stay]() {
      HouseDoor* door = self.Get();
      if (door && door->binding_ == stay && door->CurrentButton) door->OnOpen();
    });
  }
  SetLabel(DoorState ? CloseLabel : OpenLabel);
}

void HouseDoor::OnTriggerExit(Engine::Collider& other) {
  if (!IsPlayer(other)) return;
  ++binding_;
  CurrentButton = nullptr;
  if (Engine::Node* ui = DoorUI.Get()) ui->SetActive(false);
}

void HouseDoor::OnOpen() {
  if (DoorState) {
    SetDoorState(false);
    SetLabel(OpenLabel);
    DoorState = false;
  } else {
    SetDoorState(true);
    SetLabel(CloseLabel);
    DoorState = true;
  }
}

// The turn is relative to the present rotation, so calls must alternate: two equal ones would add
// up to 180 degrees.
void HouseDoor::SetDoorState(bool Door) { GetNode().RotateLocal({0, Door ? -90.0f : 90.0f, 0}); }

void HouseDoor::SetLabel(const char* text) {
  Engine::Node* ui = DoorUI.Get();
  if (!ui || ui->Children().empty()) return;
  if (Engine::Text* label = ui->Children().front()->GetComponent<Engine::Text>()) label->text = text;
}
