/*
 * Tracks which mouse buttons and fingers went down off the widgets, so a drag keeps its owner
 * wherever it moves afterwards. Update has to run every frame, because a press is judged only in
 * the frame it begins and then holds until release.
 */
#include "game/camera/OffUIDrag.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"

namespace Brakka {

void OffUIDrag::Update(Engine::World& world) {
  if (!initialised_) {
    ownedIds_.fill(-1);
    initialised_ = true;
  }
  const Engine::InputSystem& input = world.GetModule<Engine::InputSystem>();
  const Engine::UISystem* ui = world.FindModule<Engine::UISystem>();
  auto overUI = [&](Engine::Vector2 at) { return ui && ui->Raycast(at) != nullptr; };

  for (int b = 0; b < Engine::MouseButton::Count; ++b) {
    bool& held = mouse_[static_cast<size_t>(b)];
    // The release test comes second, so a button pressed and let go within one frame ends as not
    // held.
    if (input.MouseButtonPressed(b)) held = !overUI(input.MousePosition());
    if (!input.MouseButtonHeld(b)) held = false;
  }

  // Forget fingers that are gone, then take new ones that land off the widgets.
  for (int& id : ownedIds_) {
    if (id < 0) continue;
    const Engine::Pointer* t = input.FindTouch(id);
    if (!t || !t->held) id = -1;
  }
  for (const Engine::Pointer& t : input.Touches()) {
    if (!t.pressedThisFrame || !t.held || overUI(t.position)) continue;
    if (std::find(ownedIds_.begin(), ownedIds_.end(), t.id) != ownedIds_.end()) continue;
    // With no free slot the finger is passed over for its whole touch, since only a fresh press
    // can claim one.
    auto free = std::find(ownedIds_.begin(), ownedIds_.end(), -1);
    if (free != ownedIds_.end()) *free = t.id;
  }
  fingers_ = 0;
  delta_ = {};
  // In the order they touched, as the input lists them.
  for (const Engine::Pointer& t : input.Touches()) {
    if (!t.held || std::find(ownedIds_.begin(), ownedIds_.end(), t.id) == ownedIds_.end()) continue;
    if (fingers_ < 2) {
      delta_[static_cast<size_t>(fingers_)] = t.pressedThisFrame ? Engine::Vector2() : t.delta;
      position_[static_cast<size_t>(fingers_)] = t.position;
    }
    ++fingers_;
  }
}

}  // namespace Brakka
