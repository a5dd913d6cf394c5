#include "game/enemies/HealthBar.h"

#include <cmath>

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
  // A hidden bar (its enemy dead, or hidden by its owner) shows nothing to turn.
  if (!h || !target || !h->ActiveInHierarchy()) return;
  const Engine::Vector3 to = target->Position() - h->Position();
  if (to.x * to.x + to.z * to.z < 1e-8f) {
    // Straight above or below: the general turn and its flattening decide.
    h->LookAt(target->Position(), Engine::Vector3::Up());
    Vessik::Core::CustomExtensions::AnulateRotationExceptY(*h);
    return;
  }
  // Looking at the player and keeping only the turn about Y is the heading of the
  // horizontal direction: one atan2 instead of a look rotation and its Euler angles.
  h->SetRotation(Engine::Quaternion::Euler(0, Engine::Repeat(std::atan2(to.x, to.z) * Engine::Rad2Deg, 360.0f), 0));
}

void HealthBar::VisitFields(Engine::FieldVisitor& v) {
  v("holder", holder);
  v("fillImage", fillImage);
}

}  // namespace Brakka
