#include "game/enemies/EnemyHealthBar.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/HealthBarDisplay.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Listener = Vessik::Core::Event<>::Listener;

void EnemyHealthBar::OnStart() {
  if (PlayerBehaviour* p = PlayerBehaviour::instance) player = &p->GetNode();
  enemy = GetNode().GetComponent<EnemyBehaviour>();
  if (EnemyBehaviour* e = enemy.Get()) {
    e->onHpChanged += Listener::Of<&EnemyHealthBar::OnHpChanged>(this);
    e->onDied += Listener::Of<&EnemyHealthBar::OnDied>(this);
  }
  UpdateHP();
}

void EnemyHealthBar::OnDestroy() {
  // The bar normally dies with its soldier; this only matters if it is removed alone.
  if (EnemyBehaviour* e = enemy.Get()) {
    e->onHpChanged -= Listener::Of<&EnemyHealthBar::OnHpChanged>(this);
    e->onDied -= Listener::Of<&EnemyHealthBar::OnDied>(this);
  }
}

void EnemyHealthBar::UpdateHP() {
  Engine::Image* fill = fillImage.Get();
  const EnemyBehaviour* e = enemy.Get();
  if (fill && e) HealthBarDisplay::ShowHealth(*fill, e->hp);
}

void EnemyHealthBar::OnDied() {
  if (Engine::Node* h = holder.Get()) h->SetActive(false);
}

void EnemyHealthBar::OnFrame() {
  Engine::Node* h = holder.Get();
  const Engine::Node* target = player.Get();
  if (h && target) HealthBarDisplay::FaceYawOnly(*h, target->Position());
}

void EnemyHealthBar::VisitFields(Engine::FieldVisitor& v) {
  v("holder", holder);
  v("fillImage", fillImage);
}

}  // namespace Brakka
