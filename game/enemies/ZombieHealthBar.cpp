#include "game/enemies/ZombieHealthBar.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/enemies/HealthBarDisplay.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka {

using Listener = Vessik::Core::Event<>::Listener;

void ZombieHealthBar::OnStart() {
  if (PlayerBehaviour* p = PlayerBehaviour::instance) player = &p->GetNode();
  zombie = GetNode().GetComponent<ZombieBehaviour>();
  if (ZombieBehaviour* e = zombie.Get()) {
    e->onHpChanged += Listener::Of<&ZombieHealthBar::OnHpChanged>(this);
    e->onDied += Listener::Of<&ZombieHealthBar::OnDied>(this);
  }
  UpdateHP();
}

void ZombieHealthBar::OnDestroy() {
  // The bar normally dies with its zombie; this only matters if it is removed alone.
  if (ZombieBehaviour* e = zombie.Get()) {
    e->onHpChanged -= Listener::Of<&ZombieHealthBar::OnHpChanged>(this);
    e->onDied -= Listener::Of<&ZombieHealthBar::OnDied>(this);
  }
}

void ZombieHealthBar::UpdateHP() {
  Engine::Image* fill = fillImage.Get();
  const ZombieBehaviour* e = zombie.Get();
  if (fill && e) HealthBarDisplay::ShowHealth(*fill, e->hp);
}

void ZombieHealthBar::OnDied() {
  if (Engine::Node* h = holder.Get()) h->SetActive(false);
}

void ZombieHealthBar::OnFrame() {
  Engine::Node* h = holder.Get();
  const Engine::Node* target = player.Get();
  if (h && target) HealthBarDisplay::FaceYawOnly(*h, target->Position());
}

void ZombieHealthBar::VisitFields(Engine::FieldVisitor& v) {
  v("holder", holder);
  v("fillImage", fillImage);
}

}  // namespace Brakka
