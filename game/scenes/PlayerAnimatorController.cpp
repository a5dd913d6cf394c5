#include "game/scenes/PlayerAnimatorController.h"

#include "engine/anim/AnimatorController.h"

namespace Brakka {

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
