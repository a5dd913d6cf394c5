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
  const float flat = to.x * to.x + to.z * to.z;
  if (flat < 1e-8f) {
    // Straight above or below: the general turn and its flattening decide.
    h->LookAt(target->Position(), Engine::Vector3::Up());
    Vessik::Core::CustomExtensions::AnulateRotationExceptY(*h);
    return;
  }
  // Looking at the player and keeping only the turn about Y is the turn from +Z to
  // the horizontal direction: its half angle straight from the direction's cosine
  // and sine, with no angle worked out (every bar, every frame). The half-angle
  // root is taken of whichever of 1 ± cos is the larger, so neither loses digits.
  const float length = std::sqrt(flat);
  const float cosine = to.z / length, sine = to.x / length;
  float w, y;
  if (cosine >= 0) {
    w = std::sqrt((1 + cosine) * 0.5f);
    y = sine / (2 * w);
  } else {
    y = std::sqrt((1 - cosine) * 0.5f);
    w = sine / (2 * y);
    if (w < 0) {  // the same turn, kept with w >= 0
      w = -w;
      y = -y;
    }
  }
  h->SetRotation(Engine::Quaternion{0, y, 0, w});
}

void HealthBar::VisitFields(Engine::FieldVisitor& v) {
  v("holder", holder);
  v("fillImage", fillImage);
}

}  // namespace Brakka
