/*
 * Each builder declares the parameters first, then the states with their clips, then the
 * transitions that tie the two together, and hands the result back as const. Gameplay code steers
 * a figure just by setting those parameters; the conditions below pick the state. The shared
 * variants wrap the builders in function-local statics, so repeated calls give out the same
 * object.
 */
#include "game/scenes/EnemyAnimatorControllers.h"

#include "engine/anim/AnimatorController.h"
#include "game/enemies/ZombieBehaviour.h"
#include "game/scenes/HumanoidClips.h"

namespace Brakka {

using Test = Engine::AnimatorCondition::Test;
namespace Clips = HumanoidClips;

std::shared_ptr<const Engine::AnimatorController> BuildSoldierAnimatorController() {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Soldier";
  c->AddFloat("Forward").AddFloat("Strafe").AddTrigger("Die");
  // Idle and Run show the same blend on Forward, so the gait follows the tweened
  // parameter smoothly through stand, walk and run whichever state is current.
  const std::vector<Engine::AnimatorState::Motion> gait = {
      {0, Clips::Idle()}, {0.5f, Clips::Walk()}, {1, Clips::Run()}};
  c->AddState("Idle", 1.0f, true).Blend("Forward", gait);
  c->AddState("Run", 0.8f, true).Blend("Forward", gait);
  c->AddState("StrafeLeft", 0.8f, true).Clip(Clips::StrafeLeft());
  c->AddState("StrafeRight", 0.8f, true).Clip(Clips::StrafeRight());
  c->AddState("Die", 1.5f).Clip(Clips::DeathBackward());
  c->AddAnyStateTransition("Die").When("Die").Fade(0.15f);
  // The two gait transitions use strict comparisons on the same threshold, so a Forward of exactly
  // 0.5 keeps whichever state is current.
  c->AddTransition("Idle", "Run").When("Forward", Test::Greater, 0.5f);
  // Strafing starts from Idle, not from Run. With Forward at 0.8 and Strafe at -1 the soldier
  // stays in Run; once Forward drops to 0.3 it goes to Idle and from there to StrafeLeft.
  c->AddTransition("Idle", "StrafeLeft").When("Strafe", Test::Less, -0.5f).Fade(0.2f);
  c->AddTransition("Idle", "StrafeRight").When("Strafe", Test::Greater, 0.5f).Fade(0.2f);
  c->AddTransition("Run", "Idle").When("Forward", Test::Less, 0.5f);
  // A Strafe of 1 meets this condition and also the next one, back to Idle (1 > -0.5), so the
  // direct crossing to the other side is listed ahead of it. The StrafeRight pair below mirrors
  // this.
  c->AddTransition("StrafeLeft", "StrafeRight").When("Strafe", Test::Greater, 0.5f).Fade(0.2f);
  c->AddTransition("StrafeLeft", "Idle").When("Strafe", Test::Greater, -0.5f).Fade(0.2f);
  c->AddTransition("StrafeRight", "StrafeLeft").When("Strafe", Test::Less, -0.5f).Fade(0.2f);
  c->AddTransition("StrafeRight", "Idle").When("Strafe", Test::Less, 0.5f).Fade(0.2f);
  return c;
}

std::shared_ptr<const Engine::AnimatorController> BuildZombieAnimatorController(const ZombieAnimatorTiming& timing) {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Zombie";
  c->AddBool("Walk").AddBool("Run").AddBool("Attack").AddTrigger("Death");
  c->AddState("Idle", 1.0f, true).Clip(Clips::ZombieIdle());
  c->AddState("Walk", 1.0f, true).Clip(Clips::ZombieWalk());
  c->AddState("Run", 0.7f, true).Clip(Clips::ZombieRun());
  // The strike clip's blow (half-way through) is stretched onto the event's moment.
  c->AddState("Attack", timing.attack, true)
      .Event(timing.blow, ZombieBehaviour::AttackEventName)
      .Clip(Clips::ZombieStrike());
  c->AddState("Death", timing.death).Clip(Clips::DeathForward());
  c->AddAnyStateTransition("Death").When("Death").Fade(0.15f);
  // Attack outranks running, running outranks walking.
  for (const char* from : {"Idle", "Walk", "Run"}) c->AddTransition(from, "Attack").When("Attack").Fade(0.15f);
  // The extra test on Attack makes the ranking independent of the order of the transitions: with
  // Run and Attack both set, only the transition to Attack matches.
  for (const char* from : {"Idle", "Walk"})
    c->AddTransition(from, "Run").When("Run").When("Attack", Test::False).Fade(0.25f);
  c->AddTransition("Idle", "Walk").When("Walk").When("Run", Test::False).When("Attack", Test::False).Fade(0.25f);
  // Attack and Run both end in Idle, whatever else is set. A zombie that still has Run set after a
  // strike passes through Idle and is sent on from there.
  c->AddTransition("Attack", "Idle").When("Attack", Test::False).Fade(0.2f);
  c->AddTransition("Run", "Idle").When("Run", Test::False).Fade(0.25f);
  c->AddTransition("Walk", "Idle").When("Walk", Test::False).Fade(0.25f);
  return c;
}

// Callers get a shared_ptr to const: a change made for one soldier would show on every other one
// using this controller.
std::shared_ptr<const Engine::AnimatorController> SharedSoldierAnimatorController() {
  static const std::shared_ptr<const Engine::AnimatorController> shared = BuildSoldierAnimatorController();
  return shared;
}

std::shared_ptr<const Engine::AnimatorController> SharedZombieAnimatorController() {
  static const std::shared_ptr<const Engine::AnimatorController> shared = BuildZombieAnimatorController();
  return shared;
}

}  // namespace Brakka
