#pragma once
// The state-machine plumbing soldiers and zombies share: switching to a state
// object (changing to the current one does nothing) with the debug log of one
// enemy's changes, and the blood effect replayed at a bullet's impact.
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

inline void Bleed(Engine::ParticleSystem* blood, Engine::Vector3 impact) {
  if (!blood) return;
  blood->GetNode().SetPosition(impact);
  blood->Stop();
  blood->Play();
}

}  // namespace Brakka::EnemyStates
