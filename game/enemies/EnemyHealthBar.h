#pragma once
// A soldier's health bar: a filled image showing hp / 100, on a holder that keeps
// turning (about the vertical axis only) toward the player, hidden for good at
// death. It sits on the soldier's root node next to its EnemyBehaviour and
// follows the soldier's onHpChanged and onDied events.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Brakka {

class EnemyBehaviour;

class EnemyHealthBar : public Engine::Behaviour {
 public:
  /// Root of the bar's visuals.
  Engine::Ref<Engine::Node> holder;
  Engine::Ref<Engine::Image> fillImage;
  /// Found before the first frame.
  Engine::Ref<EnemyBehaviour> enemy;
  Engine::Ref<Engine::Node> player;

  EnemyHealthBar() = default;
  /// Copies the editor fields; the copy finds its enemy and subscribes itself.
  EnemyHealthBar(const EnemyHealthBar& o) : Engine::Behaviour(o), holder(o.holder), fillImage(o.fillImage) {}

  /// Fill = enemy hp / 100 (the image clamps it to 0..1).
  void UpdateHP();
  void OnHpChanged() { UpdateHP(); }
  void OnDied();

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
};

}  // namespace Brakka
