/*
 * Shows the remaining fuse on the grenade every frame and, when the blast comes, turns the nearby
 * colliders into hits on their damage receivers.
 */
#include "game/player/grenades/PlayerGrenade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Damage.h"

namespace Brakka {

std::string PlayerGrenade::FuseText(float secondsLeft) {
  char buffer[16];
  // Rounding up keeps "01s" showing until the time is really up: 0.2 gives "01s", while 0 or less
  // gives "00s".
  std::snprintf(buffer, sizeof buffer, "%02ds", static_cast<int>(std::ceil(std::max(0.0f, secondsLeft))));
  return buffer;
}

void PlayerGrenade::OnFrame() {
  if (Engine::Text* t = infoText.Get()) t->text = FuseText(currentDelay);
  // A delay of 0 would divide by zero, so it shows an empty fill instead.
  if (Engine::Image* i = fillImage.Get()) i->fillAmount = delay > 0 ? std::clamp(currentDelay / delay, 0.0f, 1.0f) : 0;
}

void PlayerGrenade::AbstractImpact(const std::vector<Engine::Collider*>& nearbyColliders) {
  Engine::Node& node = GetNode();
  const Damage blast{0, DamageKind::GrenadeBlast, Engine::Ref<Engine::Node>(node), node.Position(), {}};
  std::vector<DamageReceiver*> struck;
  for (Engine::Collider* c : nearbyColliders) {
    DamageReceiver* r = FindDamageReceiver(c->GetNode());
    // Several colliders can lead to the same receiver; searching the list of those already struck
    // keeps it to one hit.
    if (!r || std::find(struck.begin(), struck.end(), r) != struck.end()) continue;
    struck.push_back(r);
    r->TakeDamage(blast);
  }
}

void PlayerGrenade::VisitFields(Engine::FieldVisitor& v) {
  AbstractGrenade::VisitFields(v);
  v("fillImage", fillImage);
  v("infoText", infoText);
}

}  // namespace Brakka
