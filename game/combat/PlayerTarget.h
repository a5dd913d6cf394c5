#pragma once
// What the enemies perceive of the player and how they hurt it, without knowing
// the player's class: its node (position, and the hierarchy a sight line must
// strike), how loud it is, whether it is alive, crouched or driving. The player
// implements it; enemies hold it through a PlayerTargetRef, which reads empty
// once the player is gone. Hits on the player go through its DamageReceiver side.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/Damage.h"

namespace Engine {
class Node;
}

namespace Brakka {

class PlayerTarget : public DamageReceiver {
 public:
  /// The player of the running scene (the player's own `instance`), or nullptr.
  /// Enemies and their health bars take it once, before their first frame.
  static PlayerTarget* Current();

  /// The player's root node: its position is the player's position.
  virtual Engine::Node& TargetNode() const = 0;
  /// The component behind this interface, for weak handles.
  virtual Engine::Component& TargetComponent() = 0;
  /// Noise radius in metres (0 when silent); computed on each read.
  virtual float Noise() const = 0;
  virtual bool IsTargetAlive() const = 0;
  virtual bool IsTargetCrouching() const = 0;
  virtual bool IsTargetDriving() const = 0;

 protected:
  ~PlayerTarget() = default;
};

/// A weak handle to the player through its interface.
class PlayerTargetRef {
 public:
  PlayerTargetRef() = default;
  PlayerTargetRef(PlayerTarget* target) : target_(target), handle_(target ? &target->TargetComponent() : nullptr) {}

  PlayerTarget* Get() const { return handle_.Get() ? target_ : nullptr; }
  PlayerTarget* operator->() const { return Get(); }
  PlayerTarget& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const PlayerTarget* p) const { return Get() == p; }

 private:
  PlayerTarget* target_ = nullptr;
  Engine::Ref<Engine::Component> handle_;
};

}  // namespace Brakka
