#pragma once
// A zombie's health bar; the soldier's EnemyHealthBar for a ZombieBehaviour.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Brakka {

class ZombieBehaviour;

class ZombieHealthBar : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Node> holder;
  Engine::Ref<Engine::Image> fillImage;
  Engine::Ref<ZombieBehaviour> zombie;
  Engine::Ref<Engine::Node> player;

  ZombieHealthBar() = default;
  ZombieHealthBar(const ZombieHealthBar& o) : Engine::Behaviour(o), holder(o.holder), fillImage(o.fillImage) {}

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
