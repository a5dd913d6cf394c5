#include "game/enemies/HealthBar.h"

#include "engine/core/Node.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "game/combat/PlayerTarget.h"
#include "game/enemies/EnemyCore.h"
#include "game/framework/CustomExtensions.h"

namespace Brakka {

using Listener = Vessik::Core::Event<>::Listener;

void HealthBar::OnStart() {
  if (PlayerTarget* p = PlayerTarget::Current()) player = &p->TargetNode();
  if (EnemyCore* e = FindEnemy()) {
    e->onHpChanged += Listener::Of<&HealthBar::OnHpChanged>(this);
    e->onDied += Listener::Of<&HealthBar::OnDied>(this);
  }
  UpdateHP();
}

void HealthBar::OnDestroy() {
  // The bar normally dies with its enemy; this only matters if it is removed alone.
  if (EnemyCore* e = Enemy()) {
    e->onHpChanged -= Listener::Of<&HealthBar::OnHpChanged>(this);
    e->onDied -= Listener::Of<&HealthBar::OnDied>(this);
  }
}

void HealthBar::UpdateHP() {
  Engine::Image* fill = fillImage.Get();
  const EnemyCore* e = Enemy();
  if (fill && e) fill->fillAmount = Engine::Clamp01(e->hp / FullHealth);
}

void HealthBar::OnDied() {
  if (Engine::Node* h = holder.Get()) h->SetActive(false);
}

void HealthBar::OnFrame() {
  Engine::Node* h = holder.Get();
  const Engine::Node* target = player.Get();
  if (!h || !target) return;
  h->LookAt(target->Position(), Engine::Vector3::Up());
  Vessik::Core::CustomExtensions::AnulateRotationExceptY(*h);
}

void HealthBar::VisitFields(Engine::FieldVisitor& v) {
  v("holder", holder);
  v("fillImage", fillImage);
}

}  // namespace Brakka
