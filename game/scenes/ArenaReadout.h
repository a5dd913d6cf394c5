#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace Brakka {

/// A minimal on-screen line of the player's health and ammunition, refreshed every
/// frame, until the heads-up display arrives.
class ArenaReadout : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Text> label;
  void VisitFields(Engine::FieldVisitor& v) override { v("label", label); }

 protected:
  void OnFrame() override;
};

}  // namespace Brakka
