#pragma once
// Counts what happened in a match from the catalogue events, for the headless
// program's summary and for determinism checks (a hash of the match's state).
//
// Two ways to use it: a location's builder puts one in its scene with `player`
// set (the arena), and the headless program puts one on a persistent node with
// `followPlayer` for a whole match from the menu, where it outlives the scenes:
// it then follows whichever player the running location has, notes the phases
// the match reaches (with their game times), the location the menu loaded, and
// keeps the player's last health and ammunition for the summary after the
// location is gone.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/combat/Damage.h"

class airManager;

namespace Brakka {

class EnemyBehaviour;
class PlayerBehaviour;
class ZombieBehaviour;

class MatchReport : public Engine::Behaviour {
 public:
  /// The milestones of a whole match, in order.
  enum class Phase { Menu, Plane, Jump, Canopy, Landed, FirstKill, End, Back };
  static constexpr size_t PhaseCount = 8;
  /// "menu", "plane", "jump", "canopy", "landed", "first kill", "end", "back".
  static const char* PhaseName(Phase phase);

  enum class Result { Running, Won, Died };
  /// "running", "won", "died".
  static const char* ResultName(Result result);

  int shots = 0;
  int soldiersKilled = 0;
  int zombiesKilled = 0;
  int hitsTaken = 0;
  /// The player's bullets that struck a living enemy.
  long long hits = 0;
  bool playerDied = false;
  /// Health the player lost, by the kind of hit (DamageKind order).
  std::array<float, DamageKindCount> damageTaken{};
  /// Game seconds at which each phase was first reached; negative until then.
  std::array<double, PhaseCount> phaseTimes{-1, -1, -1, -1, -1, -1, -1, -1};
  /// Build index and name of the location the match was played in (-1: none yet).
  int locationScene = -1;
  std::string locationName;
  /// The match's player, set by the scene builder; the report counts it absent without one.
  Engine::Ref<PlayerBehaviour> player;
  /// Follow PlayerBehaviour::instance from scene to scene (a report that spans a
  /// whole match); `player` is then set by the report itself.
  bool followPlayer = false;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("player", player);
    v("followPlayer", followPlayer);
  }

  bool Reached(Phase phase) const { return phaseTimes[static_cast<size_t>(phase)] >= 0; }
  /// Won: the match ended with the player alive; died: the player's death; else running.
  Result MatchResult() const;

  /// One line: shots, kills, the player's health and ammunition.
  std::string Summary() const { return SummaryOf(this); }
  /// The lines after it for a whole match: location, phases, hits, damage taken
  /// by kind and the result (each ends with a newline).
  std::string MatchLines() const;
  /// A hash of the match's state: counters, phase times, the player's and every
  /// enemy's position (to the centimetre) and health. Two runs with the same input
  /// and seed give the same value.
  uint64_t StateHash() const { return StateHashOf(GetNode().GetScene(), this); }

  /// The same for a scene that may have no report (the menu): `report` null
  /// counts nothing happened.
  static std::string SummaryOf(const MatchReport* report);
  static uint64_t StateHashOf(Engine::Scene& scene, const MatchReport* report);

  void OnPlayerFire() { ++shots; }
  void OnEnemyKilled(EnemyBehaviour*);
  void OnZombieKilled(ZombieBehaviour*);
  void OnPlayerChangedHP();
  void OnPlayerDied();
  void OnGameFinished();
  void OnSceneLoaded();

 protected:
  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  void Mark(Phase phase);
  void TakeDamageFigures();
  PlayerBehaviour* Player() const;

  long long hitsAtStart_ = 0;
  // What the summary shows of a player whose location is gone.
  bool sawPlayer_ = false;
  float lastHp_ = 0;
  int lastMag_ = 0, lastReserve_ = 0;
  Engine::Ref<airManager> drop_;  // the location's plane drop, if any
};

}  // namespace Brakka
