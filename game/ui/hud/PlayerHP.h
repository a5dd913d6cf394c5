#pragma once
// The player's health bar: its fill follows the player's health (0..1 of the
// maximum) each time the health changes; until then it shows what the scene set.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/HudIndicator.h"

namespace Brakka::UI {

class PlayerHP : public HudIndicator {
 public:
  /// An image with a fill method; its fill amount is the health share.
  Engine::Ref<Engine::Image> healthBar;

  PlayerHP() = default;
  PlayerHP(const PlayerHP& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;

  void OnPlayerChangedHP();
};

}  // namespace Brakka::UI
