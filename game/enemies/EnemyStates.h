#pragma once
// The state-machine plumbing soldiers and zombies share: switching to a state
// object (changing to the current one does nothing) with the debug log of one
// enemy's changes, and the rule for a bullet's damage.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Vector3.h"

namespace Brakka::EnemyStates {

/// Exits `current`, enters `next`. `who` names the enemy in the log line
/// ("EnemyBehaviour 'Soldier'"); `log` is the enemy's debug switch.
template <class State>
void Switch(State*& current, State* next, bool log, const std::string& who) {
  if (!next || next == current) return;
  if (current) current->OnExit();
  if (log) Engine::Log::Info(who + ": " + (current ? current->Name() : "None") + " -> " + next->Name());
  current = next;
  next->OnEnter();
}

/// Enters the first state (there is none to exit).
template <class State>
void Start(State*& current, State* first, bool log, const std::string& who) {
  current = first;
  if (!current) return;
  if (log) Engine::Log::Info(who + ": starts in " + current->Name());
  current->OnEnter();
}

/// A bullet's damage times the zone's multiplier: health drops, onHpChanged is
/// raised, the blood effect replays at the impact, and health at or below 0 means
/// death. A dead enemy takes no more damage.
template <class Enemy>
void TakeBulletDamage(Enemy& enemy, float damage, Engine::Vector3 impact, float multiplier,
                      Engine::ParticleSystem* blood) {
  if (!enemy.IsAlive()) return;
  enemy.hp -= damage * multiplier;
  enemy.onHpChanged.Call();
  if (blood) {
    blood->GetNode().SetPosition(impact);
    blood->Stop();
    blood->Play();
  }
  if (enemy.hp <= 0) enemy.ChangeState(enemy.deathState.get());
}

}  // namespace Brakka::EnemyStates
