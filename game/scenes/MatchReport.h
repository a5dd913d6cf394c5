#pragma once
// Counts what happened in a match from the catalogue events, for the headless
// program's summary and for determinism checks (a hash of the match's state).
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace Brakka {

class EnemyBehaviour;
class PlayerBehaviour;
class ZombieBehaviour;

class MatchReport : public Engine::Behaviour {
 public:
  int shots = 0;
  int soldiersKilled = 0;
  int zombiesKilled = 0;
  int hitsTaken = 0;
  bool playerDied = false;
  /// The match's player, set by the scene builder; the report counts it absent without one.
  Engine::Ref<PlayerBehaviour> player;

  void VisitFields(Engine::FieldVisitor& v) override { v("player", player); }

  /// One line: shots, kills, the player's health and ammunition.
  std::string Summary() const { return SummaryOf(this); }
  /// A hash of the match's state: counters, the player's and every enemy's
  /// position (to the centimetre) and health. Two runs with the same input and
  /// seed give the same value.
  uint64_t StateHash() const { return StateHashOf(GetNode().GetScene(), this); }

  /// The same for a scene that may have no report (the menu): `report` null
  /// counts nothing happened.
  static std::string SummaryOf(const MatchReport* report);
  static uint64_t StateHashOf(Engine::Scene& scene, const MatchReport* report);

  void OnPlayerFire() { ++shots; }
  void OnEnemyKilled(EnemyBehaviour*) { ++soldiersKilled; }
  void OnZombieKilled(ZombieBehaviour*) { ++zombiesKilled; }
  void OnPlayerChangedHP() { ++hitsTaken; }
  void OnPlayerDied() { playerDied = true; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Brakka
