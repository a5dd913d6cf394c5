#include "game/scenes/PlayerAnimatorController.h"

#include <string>

#include "engine/anim/AnimatorController.h"

namespace Brakka {

namespace {

// Strides on the base layer: from standing ("Locomotion") into "Walk" once the
// smoothed movement leaves the dead zone, "Run" while running, back when still.
// Leaving the ground, crouching, driving and dying leave the strides, so no foot
// lands in the air, in a car or on a body.
void AddStrides(Engine::AnimatorController& c, const PlayerAnimationParameters& n, const PlayerAnimatorTiming& t,
                int layer) {
  using Test = Engine::AnimatorCondition::Test;
  constexpr float still = 0.1f;
  c.AddState("Walk", t.walk, true, layer).Event(t.walk * 0.25f, "PlayFootstepSound").Event(t.walk * 0.75f,
                                                                                            "PlayFootstepSound");
  c.AddState("Run", t.run, true, layer).Event(t.run * 0.25f, "PlayFootstepSound").Event(t.run * 0.75f,
                                                                                         "PlayFootstepSound");
  const struct {
    const std::string& parameter;
    Test test;
    float threshold;
  } moving[] = {{n.verticalMovementFloat, Test::Greater, still},
                {n.verticalMovementFloat, Test::Less, -still},
                {n.horizontalMovementFloat, Test::Greater, still},
                {n.horizontalMovementFloat, Test::Less, -still}};
  for (const auto& m : moving)
    c.AddTransition("Locomotion", "Walk", layer)
        .When(n.groundedBool)
        .When(n.vehicleBool, Test::False)
        .When(m.parameter, m.test, m.threshold);
  c.AddTransition("Walk", "Run", layer).When(n.runBool);
  c.AddTransition("Run", "Walk", layer).When(n.runBool, Test::False);
  for (const char* stride : {"Walk", "Run"}) {
    c.AddTransition(stride, "JumpStart", layer).When(n.groundedBool, Test::False);
    c.AddTransition(stride, "Crouch", layer).When(n.crouchBool);
    c.AddTransition(stride, "Locomotion", layer).When(n.vehicleBool);
    c.AddTransition(stride, "Locomotion", layer)
        .When(n.verticalMovementFloat, Test::Less, still)
        .When(n.verticalMovementFloat, Test::Greater, -still)
        .When(n.horizontalMovementFloat, Test::Less, still)
        .When(n.horizontalMovementFloat, Test::Greater, -still);
  }
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> BuildPlayerAnimatorController(
    const PlayerAnimationParameters& n, const PlayerAnimatorTiming& t) {
  using Test = Engine::AnimatorCondition::Test;
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Player";
  c->AddFloat(n.verticalMovementFloat)
      .AddFloat(n.horizontalMovementFloat)
      .AddBool(n.runBool)
      .AddInt(n.weaponInt)
      .AddTrigger(n.changeWeaponTrigger)
      .AddBool(n.aimingBool)
      .AddTrigger(n.reloadTrigger)
      .AddBool(n.jumpBool)
      .AddBool(n.groundedBool, true)
      .AddBool(n.crouchBool)
      .AddTrigger(n.standGrenadeTrigger)
      .AddTrigger(n.standThrowGrenadeTrigger)
      .AddBool(n.vehicleBool)
      .AddTrigger(n.dieTrigger);

  // Base layer: feet.
  constexpr int base = 0;
  c->Layer(base).ikPass = true;
  c->AddState("Locomotion", 1.0f, true, base);
  c->AddState("Crouch", 1.0f, true, base);
  c->AddState("JumpStart", t.jumpStart, false, base).Event(0, "StartJumping");
  c->AddState("InAir", 1.0f, true, base);
  c->AddState("Land", t.land, false, base).Event(0, "LandSound").Event(t.land, "FinishedJumping");
  c->AddState("Died", t.death, false, base);
  c->Layer(base).defaultState = "Locomotion";

  c->AddAnyStateTransition("Died", base).When(n.dieTrigger);
  c->AddTransition("Locomotion", "Crouch", base).When(n.crouchBool);
  c->AddTransition("Crouch", "Locomotion", base).When(n.crouchBool, Test::False);
  for (const char* ground : {"Locomotion", "Crouch"})
    c->AddTransition(ground, "JumpStart", base).When(n.groundedBool, Test::False);
  c->AddTransition("JumpStart", "InAir", base).ExitTime(1);
  for (const char* air : {"JumpStart", "InAir"}) c->AddTransition(air, "Land", base).When(n.groundedBool);
  c->AddTransition("Land", "JumpStart", base).When(n.groundedBool, Test::False);
  c->AddTransition("Land", "Crouch", base).ExitTime(1).When(n.crouchBool);
  c->AddTransition("Land", "Locomotion", base).ExitTime(1);
  AddStrides(*c, n, t, base);

  // Upper-body layer: hands.
  constexpr int upper = 1;
  c->AddState("Armed", 1.0f, true, upper);
  c->AddState("Unarmed", 1.0f, true, upper);
  const float half = t.changeWeapon * 0.5f;
  c->AddState("ChangeWeapon", t.changeWeapon, false, upper)
      .Event(0, "StartChangingWeapon")
      .Event(half, "UnequipEvent")
      .Event(t.changeWeapon, "FinishChangingWeapon");
  c->AddState("Reload", t.reload, false, upper).Event(t.reload, "FinishedReloading");
  c->AddState("StandGrenade", 1.0f, true, upper);
  c->AddState("ThrowGrenade", t.throwGrenade, false, upper)
      .Event(t.grenadeRelease, "GrenadeStartFlying")
      .Event(t.throwGrenade, "GrenadeThrown");
  c->Layer(upper).defaultState = "Unarmed";

  for (const char* hold : {"Armed", "Unarmed"}) {
    c->AddTransition(hold, "ChangeWeapon", upper).When(n.changeWeaponTrigger);
    c->AddTransition(hold, "Reload", upper).When(n.reloadTrigger);
    c->AddTransition(hold, "StandGrenade", upper).When(n.standGrenadeTrigger);
  }
  c->AddTransition("StandGrenade", "ThrowGrenade", upper).When(n.standThrowGrenadeTrigger);
  for (const char* clip : {"ChangeWeapon", "Reload", "ThrowGrenade"}) {
    c->AddTransition(clip, "Unarmed", upper).ExitTime(1).When(n.weaponInt, Test::Equals, -1);
    c->AddTransition(clip, "Armed", upper).ExitTime(1);
  }
  return c;
}

}  // namespace Brakka
