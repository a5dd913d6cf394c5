#pragma once
// An enemy's health bar: a filled image showing hp / 100 on a holder that keeps
// turning (about the vertical axis only) toward the player, hidden for good at
// death. It sits on the enemy's root node next to its enemy behaviour and
// follows the enemy's onHpChanged and onDied events. EnemyHealthBar and
// ZombieHealthBar say which kind of enemy it looks for.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Brakka {

class EnemyCore;

class HealthBar : public Engine::Behaviour {
 public:
  /// The health shown as a fraction of this fixed number, not of the starting health.
  static constexpr float FullHealth = 100;

  /// Root of the bar's visuals.
  Engine::Ref<Engine::Node> holder;
  Engine::Ref<Engine::Image> fillImage;
  /// The player's node, found before the first frame.
  Engine::Ref<Engine::Node> player;

  HealthBar() = default;
  /// Copies the editor fields; the copy finds its enemy and subscribes itself.
  HealthBar(const HealthBar& o) : Engine::Behaviour(o), holder(o.holder), fillImage(o.fillImage) {}

  /// Fill = enemy hp / FullHealth (clamped to 0..1: more than 100 shows full).
  void UpdateHP();
  void OnHpChanged() { UpdateHP(); }
  void OnDied();

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  /// The enemy of the bar's kind on the bar's own node, remembered by the kind; or nullptr.
  virtual EnemyCore* FindEnemy() = 0;
  /// The enemy found before the first frame, while it lives.
  virtual EnemyCore* Enemy() const = 0;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
};

}  // namespace Brakka
