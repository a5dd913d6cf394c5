#pragma once
// A small health pack: the player who walks into it gains 5 health points once,
// and the pack is gone at the end of that frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Brakka {

class PlayerBehaviour;

class GullyKit : public Engine::Behaviour {
 public:
  static constexpr float Health = 5;

  bool isHealthed = false;
  /// Who is healed; the player that walked in when not set.
  Engine::Ref<PlayerBehaviour> player;

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnFrame() override;
};

}  // namespace Brakka
