/*
 * Tallies a match while it runs and turns the tally into text or a hash. Event handlers count
 * shots, kills and hits and stamp phases, while a pass after each frame reads what no event
 * reports: bullet hits, the plane drop's state and the player's latest health and ammunition.
 * Phase times are written once and kept, so handlers and the frame pass can mark the same phase
 * freely. The summary and hash functions only read this state and also accept a null report.
 */
#include "game/scenes/MatchReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBehaviour.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/framework/Events.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/bullets/PlayerBullet.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/MenuScene.h"

namespace Brakka {

using Vessik::Core::Event;
using Vessik::Core::Events;

const char* MatchReport::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Menu: return "menu";
    case Phase::Plane: return "plane";
    case Phase::Jump: return "jump";
    case Phase::Canopy: return "canopy";
    case Phase::Landed: return "landed";
    case Phase::FirstKill: return "first kill";
    case Phase::End: return "end";
    case Phase::Back: return "back";
  }
  // Reached only by a value outside the enum. MatchLines casts plain indexes to Phase, so
  // PhaseCount has to match the list above.
  return "?";
}

const char* MatchReport::ResultName(Result result) {
  switch (result) {
    case Result::Running: return "running";
    case Result::Won: return "won";
    case Result::Died: return "died";
  }
  return "?";
}

void MatchReport::OnCreate() {
  // HitsOnEnemies is a running total shared by all bullets, so the value at creation is the
  // baseline that OnAfterFrame subtracts.
  hitsAtStart_ = PlayerBullet::HitsOnEnemies;
  Events::PlayerFire += Event<>::Listener::Of<&MatchReport::OnPlayerFire>(this);
  Events::EnemyKilled += Event<EnemyBehaviour*>::Listener::Of<&MatchReport::OnEnemyKilled>(this);
  Events::ZobmieKilled += Event<ZombieBehaviour*>::Listener::Of<&MatchReport::OnZombieKilled>(this);
  Events::PlayerChangedHP += Event<>::Listener::Of<&MatchReport::OnPlayerChangedHP>(this);
  Events::PlayerDied += Event<>::Listener::Of<&MatchReport::OnPlayerDied>(this);
  Events::GameFinished += Event<>::Listener::Of<&MatchReport::OnGameFinished>(this);
  Events::SceneLoaded += Event<>::Listener::Of<&MatchReport::OnSceneLoaded>(this);
}

// Mirrors OnCreate line by line: each listener is bound to this object, and one left subscribed
// would be called after the report is gone. A new subscription needs its removal here.
void MatchReport::OnDestroy() {
  Events::PlayerFire -= Event<>::Listener::Of<&MatchReport::OnPlayerFire>(this);
  Events::EnemyKilled -= Event<EnemyBehaviour*>::Listener::Of<&MatchReport::OnEnemyKilled>(this);
  Events::ZobmieKilled -= Event<ZombieBehaviour*>::Listener::Of<&MatchReport::OnZombieKilled>(this);
  Events::PlayerChangedHP -= Event<>::Listener::Of<&MatchReport::OnPlayerChangedHP>(this);
  Events::PlayerDied -= Event<>::Listener::Of<&MatchReport::OnPlayerDied>(this);
  Events::GameFinished -= Event<>::Listener::Of<&MatchReport::OnGameFinished>(this);
  Events::SceneLoaded -= Event<>::Listener::Of<&MatchReport::OnSceneLoaded>(this);
}

PlayerBehaviour* MatchReport::Player() const {
  // The menu's figure is a display, not the match's player.
  if (followPlayer)
    return GetWorld().Scenes().ActiveSceneIndex() == 0 ? nullptr : PlayerBehaviour::instance;
  return player.Get();
}

// Keeps the first time only: a negative entry means not reached, so a phase reached at 0 s counts
// and later calls change nothing.
void MatchReport::Mark(Phase phase) {
  double& at = phaseTimes[static_cast<size_t>(phase)];
  if (at < 0) at = GetWorld().Time().gameTime;
}

void MatchReport::TakeDamageFigures() {
  // Copies the player's running totals instead of adding to them, so a hit that also kills can
  // call this twice without counting double. With no player the last figures stay.
  if (const PlayerBehaviour* p = Player()) damageTaken = p->HpLostTo;
}

void MatchReport::OnEnemyKilled(EnemyBehaviour*) {
  ++soldiersKilled;
  Mark(Phase::FirstKill);
}

void MatchReport::OnZombieKilled(ZombieBehaviour*) {
  ++zombiesKilled;
  Mark(Phase::FirstKill);
}

void MatchReport::OnPlayerChangedHP() {
  ++hitsTaken;
  TakeDamageFigures();
}

void MatchReport::OnPlayerDied() {
  playerDied = true;
  TakeDamageFigures();
}

void MatchReport::OnGameFinished() { Mark(Phase::End); }

void MatchReport::OnSceneLoaded() {
  // A report with a fixed player stops here, so it gets no location, and drop_ stays empty, which
  // leaves its plane, jump, canopy and landed phases unmarked.
  if (!followPlayer) return;
  Engine::World& world = GetWorld();
  const int index = world.Scenes().ActiveSceneIndex();
  if (index == 0) {
    // The menu opens and closes a match: once a location has marked Plane or Landed, scene 0 means
    // the return. locationScene and locationName are left alone, so MatchLines can still name the
    // location afterwards.
    Mark(Reached(Phase::Plane) || Reached(Phase::Landed) ? Phase::Back : Phase::Menu);
    drop_ = nullptr;
    return;
  }
  locationScene = index;
  // Falls back to the scene's own name, or to an empty one when the index lies past the scene
  // list.
  locationName = index < world.Scenes().SceneCount() ? world.Scenes().SceneName(index) : std::string();
  // The menu's own name for it, where it offers it.
  for (const UI::Menu::LocationInfo& l : Scenes::MenuLocations())
    if (l.sceneIndex == index) locationName = l.name;
  auto drops = world.ActiveScene().FindComponents<airManager>(true);
  drop_ = drops.empty() ? nullptr : drops.front();
  // A location without the plane drop starts on the ground.
  Mark(drops.empty() ? Phase::Landed : Phase::Plane);
}

void MatchReport::OnAfterFrame() {
  // The plane drop announces nothing: its state is read once a frame.
  hits = PlayerBullet::HitsOnEnemies - hitsAtStart_;
  // Each state also marks the phases before it, since a state may come and go between two polls.
  // If UnderCanopy is the first state seen after the plane, at 12.5 s, jump and canopy both get
  // 12.5.
  if (const airManager* drop = drop_.Get()) {
    switch (drop->State()) {
      case airManager::DropState::Landed: Mark(Phase::Jump), Mark(Phase::Canopy), Mark(Phase::Landed); break;
      case airManager::DropState::UnderCanopy: Mark(Phase::Jump), Mark(Phase::Canopy); break;
      case airManager::DropState::FreeFall: Mark(Phase::Jump); break;
      case airManager::DropState::InPlane: break;
    }
  }
  if (const PlayerBehaviour* p = Player()) {
    sawPlayer_ = true;
    lastHp_ = p->hp;
    const PlayerWeapon* w = p->CurrentWeaponBehaviour();
    lastMag_ = w ? w->BulletsInMag : 0;
    lastReserve_ = w ? w->BulletsAmount : 0;
  }
}

MatchReport::Result MatchReport::MatchResult() const {
  // Death is tested first, so a match that finishes after the player died still counts as died.
  if (playerDied) return Result::Died;
  return Reached(Phase::End) ? Result::Won : Result::Running;
}

std::string MatchReport::SummaryOf(const MatchReport* report) {
  const bool died = report && report->playerDied;
  // No report, no match (the menu's figure is a display, not a player in a match).
  const PlayerBehaviour* p = report ? report->Player() : nullptr;
  bool present = p != nullptr;
  float hp = p ? p->hp : 0.0f;
  int mag = 0, reserve = 0;
  if (p) {
    if (const PlayerWeapon* w = p->CurrentWeaponBehaviour()) {
      mag = w->BulletsInMag;
      reserve = w->BulletsAmount;
    }
  } else if (report && report->followPlayer && report->sawPlayer_) {
    // The location is gone (back in the menu): the player as last seen.
    present = true;
    hp = report->lastHp_;
    mag = report->lastMag_;
    reserve = report->lastReserve_;
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "match: %d shots, %d soldiers and %d zombies killed, %d hits taken, player %s with %.0f hp, "
                "ammo %d/%d",
                report ? report->shots : 0, report ? report->soldiersKilled : 0, report ? report->zombiesKilled : 0,
                report ? report->hitsTaken : 0, died ? "dead" : (present ? "alive" : "absent"), hp, mag, reserve);
  return line;
}

std::string MatchReport::MatchLines() const {
  std::string out = "location: ";
  out += locationScene < 0 ? std::string("none") : locationName + " (scene " + std::to_string(locationScene) + ")";
  out += "\nphases:";
  char item[96];
  bool any = false;
  // Phases print in enum order, not by time, and unreached ones are skipped; "any" puts the comma
  // before every item but the first.
  for (size_t i = 0; i < PhaseCount; ++i) {
    if (phaseTimes[i] < 0) continue;
    std::snprintf(item, sizeof item, "%s %s %.2f s", any ? "," : "", PhaseName(static_cast<Phase>(i)), phaseTimes[i]);
    out += item;
    any = true;
  }
  if (!any) out += " none";
  std::snprintf(item, sizeof item, "\nhits: %lld of %d shots struck an enemy\ndamage taken:", hits, shots);
  out += item;
  for (size_t k = 0; k < DamageKindCount; ++k) {
    // The temporary string lives until snprintf returns, so its c_str() stays valid for the call.
    std::snprintf(item, sizeof item, "%s %s %.0f", k ? "," : "", std::string(DamageKindName(static_cast<DamageKind>(k))).c_str(),
                  damageTaken[k]);
    out += item;
  }
  out += "\nresult: ";
  out += ResultName(MatchResult());
  out += '\n';
  return out;
}

namespace {
// FNV-1a over the values that tell one match from another.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  // Feeds the value in eight bytes, lowest first: 258 goes in as 2, 1 and six zeros. Shifting
  // keeps the result independent of the machine's byte order.
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (i * 8)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  void Add(Engine::Vector3 p) {
    // Rounds to whole hundredths, so 1.234 enters as 123 and smaller differences vanish.
    Add(std::llround(p.x * 100));
    Add(std::llround(p.y * 100));
    Add(std::llround(p.z * 100));
  }
};
}  // namespace

// The hash depends on the order of the Add calls and on the order in which FindComponents lists
// the enemies; moving or adding a value changes the result for every match. Without a report the
// counters and the player are left out, and only the scene's enemies count.
uint64_t MatchReport::StateHashOf(Engine::Scene& scene, const MatchReport* report) {
  Hasher h;
  if (report) {
    h.Add(report->shots);
    h.Add(report->soldiersKilled);
    h.Add(report->zombiesKilled);
    h.Add(report->hitsTaken);
    h.Add(report->hits);
    for (float d : report->damageTaken) h.Add(std::llround(d * 100));
    // An unreached phase enters as -100, which keeps it distinct from one reached at 0 s.
    for (double t : report->phaseTimes) h.Add(std::llround(t * 100));
  }
  if (const PlayerBehaviour* p = report ? report->Player() : nullptr) {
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
