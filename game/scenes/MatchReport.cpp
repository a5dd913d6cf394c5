#include "game/scenes/MatchReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Vessik::Core::Event;
using Vessik::Core::Events;

void MatchReport::OnCreate() {
  Events::PlayerFire += Event<>::Listener::Of<&MatchReport::OnPlayerFire>(this);
  Events::EnemyKilled += Event<EnemyBehaviour*>::Listener::Of<&MatchReport::OnEnemyKilled>(this);
  Events::ZobmieKilled += Event<ZombieBehaviour*>::Listener::Of<&MatchReport::OnZombieKilled>(this);
  Events::PlayerChangedHP += Event<>::Listener::Of<&MatchReport::OnPlayerChangedHP>(this);
  Events::PlayerDied += Event<>::Listener::Of<&MatchReport::OnPlayerDied>(this);
}

void MatchReport::OnDestroy() {
  Events::PlayerFire -= Event<>::Listener::Of<&MatchReport::OnPlayerFire>(this);
  Events::EnemyKilled -= Event<EnemyBehaviour*>::Listener::Of<&MatchReport::OnEnemyKilled>(this);
  Events::ZobmieKilled -= Event<ZombieBehaviour*>::Listener::Of<&MatchReport::OnZombieKilled>(this);
  Events::PlayerChangedHP -= Event<>::Listener::Of<&MatchReport::OnPlayerChangedHP>(this);
  Events::PlayerDied -= Event<>::Listener::Of<&MatchReport::OnPlayerDied>(this);
}

std::string MatchReport::SummaryOf(const MatchReport* report) {
  const bool died = report && report->playerDied;
  // No report, no match (the menu's figure is a display, not a player in a match).
  const PlayerBehaviour* p = report ? report->player.Get() : nullptr;
  int mag = 0, reserve = 0;
  if (p)
    if (const PlayerWeapon* w = p->CurrentWeaponBehaviour()) {
      mag = w->BulletsInMag;
      reserve = w->BulletsAmount;
    }
  char line[256];
  std::snprintf(line, sizeof line,
                "match: %d shots, %d soldiers and %d zombies killed, %d hits taken, player %s with %.0f hp, "
                "ammo %d/%d",
                report ? report->shots : 0, report ? report->soldiersKilled : 0, report ? report->zombiesKilled : 0,
                report ? report->hitsTaken : 0, died ? "dead" : (p ? "alive" : "absent"), p ? p->hp : 0.0f, mag, reserve);
  return line;
}

namespace {
// FNV-1a over the values that tell one match from another.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (i * 8)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  void Add(Engine::Vector3 p) {
    Add(std::llround(p.x * 100));
    Add(std::llround(p.y * 100));
    Add(std::llround(p.z * 100));
  }
};
}  // namespace

uint64_t MatchReport::StateHashOf(Engine::Scene& scene, const MatchReport* report) {
  Hasher h;
  if (report) {
    h.Add(report->shots);
    h.Add(report->soldiersKilled);
    h.Add(report->zombiesKilled);
    h.Add(report->hitsTaken);
  }
  if (const PlayerBehaviour* p = report ? report->player.Get() : nullptr) {
    h.Add(p->GetNode().Position());
    h.Add(std::llround(p->hp * 100));
  }
  for (const EnemyBehaviour* e : scene.FindComponents<EnemyBehaviour>(true)) {
    h.Add(e->GetNode().Position());
    h.Add(std::llround(e->hp * 100));
  }
  for (const ZombieBehaviour* z : scene.FindComponents<ZombieBehaviour>(true)) {
    h.Add(z->GetNode().Position());
    h.Add(std::llround(z->hp * 100));
  }
  return h.h;
}

}  // namespace Brakka
