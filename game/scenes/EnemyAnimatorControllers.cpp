#include "game/scenes/EnemyAnimatorControllers.h"

#include "engine/anim/AnimatorController.h"
#include "game/enemies/ZombieBehaviour.h"

namespace Brakka {

using Test = Engine::AnimatorCondition::Test;

std::shared_ptr<const Engine::AnimatorController> BuildSoldierAnimatorController() {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Soldier";
  c->AddFloat("Forward").AddFloat("Strafe").AddTrigger("Die");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Run", 0.8f, true);
  c->AddState("StrafeLeft", 0.8f, true);
  c->AddState("StrafeRight", 0.8f, true);
  c->AddState("Die", 1.5f);
  c->AddAnyStateTransition("Die").When("Die");
  c->AddTransition("Idle", "Run").When("Forward", Test::Greater, 0.5f);
  c->AddTransition("Idle", "StrafeLeft").When("Strafe", Test::Less, -0.5f);
  c->AddTransition("Idle", "StrafeRight").When("Strafe", Test::Greater, 0.5f);
  c->AddTransition("Run", "Idle").When("Forward", Test::Less, 0.5f);
  c->AddTransition("StrafeLeft", "StrafeRight").When("Strafe", Test::Greater, 0.5f);
  c->AddTransition("StrafeLeft", "Idle").When("Strafe", Test::Greater, -0.5f);
  c->AddTransition("StrafeRight", "StrafeLeft").When("Strafe", Test::Less, -0.5f);
  c->AddTransition("StrafeRight", "Idle").When("Strafe", Test::Less, 0.5f);
  return c;
}

std::shared_ptr<const Engine::AnimatorController> BuildZombieAnimatorController(const ZombieAnimatorTiming& timing) {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Zombie";
  c->AddBool("Walk").AddBool("Run").AddBool("Attack").AddTrigger("Death");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Walk", 1.0f, true);
  c->AddState("Run", 0.7f, true);
  c->AddState("Attack", timing.attack, true).Event(timing.blow, ZombieBehaviour::AttackEventName);
  c->AddState("Death", timing.death);
  c->AddAnyStateTransition("Death").When("Death");
  // Attack outranks running, running outranks walking.
  for (const char* from : {"Idle", "Walk", "Run"}) c->AddTransition(from, "Attack").When("Attack");
  for (const char* from : {"Idle", "Walk"}) c->AddTransition(from, "Run").When("Run").When("Attack", Test::False);
  c->AddTransition("Idle", "Walk").When("Walk").When("Run", Test::False).When("Attack", Test::False);
  c->AddTransition("Attack", "Idle").When("Attack", Test::False);
  c->AddTransition("Run", "Idle").When("Run", Test::False);
  c->AddTransition("Walk", "Idle").When("Walk", Test::False);
  return c;
}

}  // namespace Brakka
