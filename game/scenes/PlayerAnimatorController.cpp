/*
 * Builds the player's state machine as data. BuildPlayerAnimatorController declares the
 * parameters, fills layer 0 with the states of the feet and layer 1 with those of the hands, and
 * returns the result. AddStrides adds walking and running to the base layer, linking them to
 * states that its caller declares. The two layers read the same parameters but have no transitions
 * between them, so a reload in the arms goes on while the legs run. States and parameters are
 * linked by string, so a renamed state has to be renamed in each transition that mentions it.
 */
#include "game/scenes/PlayerAnimatorController.h"

#include <string>

#include "engine/anim/AnimatorController.h"
#include "game/scenes/HumanoidClips.h"

namespace Brakka {

namespace {

// Strides on the base layer: from standing ("Locomotion") into "Walk" once the
// smoothed movement leaves the dead zone, "Run" while running, back when still.
// Leaving the ground, crouching, driving and dying leave the strides, so no foot
// lands in the air, in a car or on a body.
void AddStrides(Engine::AnimatorController& c, const PlayerAnimationParameters& n, const PlayerAnimatorTiming& t,
                int layer) {
  using Test = Engine::AnimatorCondition::Test;
  // One threshold serves both ways: 0.3 on either axis starts the walk, and it stops only when
  // both axes are back between -0.1 and 0.1.
  constexpr float still = 0.1f;
  // With the default stride of 1 s the steps sound at 0.25 s and 0.75 s; scaling by t.walk keeps
  // them on the foot contacts when the stride length changes.
  c.AddState("Walk", t.walk, true, layer)
      .Event(t.walk * 0.25f, "PlayFootstepSound")
      .Event(t.walk * 0.75f, "PlayFootstepSound")
      .Clip(HumanoidClips::Walk());
  c.AddState("Run", t.run, true, layer)
      .Event(t.run * 0.25f, "PlayFootstepSound")
      .Event(t.run * 0.75f, "PlayFootstepSound")
      .Clip(HumanoidClips::Run());
  // Conditions chained on one transition must all hold, so "moving in some direction" takes four
  // transitions, one for each row.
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
        .When(m.parameter, m.test, m.threshold)
        .Fade(0.2f);
  // Run is entered only from Walk, so a player who sets off running passes through Walk first.
  c.AddTransition("Walk", "Run", layer).When(n.runBool).Fade(0.2f);
  c.AddTransition("Run", "Walk", layer).When(n.runBool, Test::False).Fade(0.25f);
  for (const char* stride : {"Walk", "Run"}) {
    c.AddTransition(stride, "JumpStart", layer).When(n.groundedBool, Test::False).Fade(0.1f);
    c.AddTransition(stride, "Crouch", layer).When(n.crouchBool).Fade(0.25f);
    // A player in a vehicle rests in Locomotion: the transitions into Walk ask for vehicleBool to
    // be false, so movement input while driving does not start the strides again.
    c.AddTransition(stride, "Locomotion", layer).When(n.vehicleBool).Fade(0.2f);
    c.AddTransition(stride, "Locomotion", layer)
        .Fade(0.25f)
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
  namespace Clips = HumanoidClips;
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "Player";
  // Grounded starts as true; otherwise the first evaluation could send Locomotion into JumpStart
  // before the player has reported touching the ground.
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
  // Walking backwards plays the walk too: the legs read as stepping either way.
  c->AddState("Locomotion", 1.0f, true, base)
      .Blend(n.verticalMovementFloat, {{-1, Clips::Walk()}, {0, Clips::Idle()}, {1, Clips::Walk()}});
  c->AddState("Crouch", 1.0f, true, base).Clip(Clips::Crouch());
  c->AddState("JumpStart", t.jumpStart, false, base).Event(0, "StartJumping").Clip(Clips::JumpStart());
  c->AddState("InAir", 1.0f, true, base).Clip(Clips::InAir());
  c->AddState("Land", t.land, false, base).Event(0, "LandSound").Event(t.land, "FinishedJumping").Clip(Clips::Land());
  c->AddState("Died", t.death, false, base).Clip(Clips::DeathBackward());
  c->Layer(base).defaultState = "Locomotion";

  c->AddAnyStateTransition("Died", base).When(n.dieTrigger).Fade(0.15f);
  c->AddTransition("Locomotion", "Crouch", base).When(n.crouchBool).Fade(0.25f);
  c->AddTransition("Crouch", "Locomotion", base).When(n.crouchBool, Test::False).Fade(0.25f);
  // Only the two states that stand on the ground here; AddStrides gives Walk and Run the same way
  // into JumpStart.
  for (const char* ground : {"Locomotion", "Crouch"})
    c->AddTransition(ground, "JumpStart", base).When(n.groundedBool, Test::False).Fade(0.1f);
  c->AddTransition("JumpStart", "InAir", base).ExitTime(1).Fade(0.15f);
  // No exit time here, so a hop that touches ground during the 0.3 s take-off goes from JumpStart
  // to Land without passing through InAir.
  for (const char* air : {"JumpStart", "InAir"}) c->AddTransition(air, "Land", base).When(n.groundedBool).Fade(0.08f);
  c->AddTransition("Land", "JumpStart", base).When(n.groundedBool, Test::False).Fade(0.1f);
  // When Land ends with crouch held, this transition and the next both match, so the narrower one
  // is listed first.
  c->AddTransition("Land", "Crouch", base).ExitTime(1).When(n.crouchBool).Fade(0.2f);
  c->AddTransition("Land", "Locomotion", base).ExitTime(1).Fade(0.2f);
  AddStrides(*c, n, t, base);

  // Upper-body layer: hands.
  constexpr int upper = 1;
  c->Layer(upper).mask = {"Chest",         "Neck",         "LeftUpperArm", "LeftForearm",
                          "LeftHand",      "RightUpperArm", "RightForearm", "RightHand"};
  c->AddState("Armed", 1.0f, true, upper).Clip(Clips::Aim());
  c->AddState("Unarmed", 1.0f, true, upper).Clip(Clips::Unarmed());
  const float half = t.changeWeapon * 0.5f;
  c->AddState("ChangeWeapon", t.changeWeapon, false, upper)
      .Event(0, "StartChangingWeapon")
      .Event(half, "UnequipEvent")
      .Event(t.changeWeapon, "FinishChangingWeapon")
      .Clip(Clips::ChangeWeapon());
  c->AddState("Reload", t.reload, false, upper).Event(t.reload, "FinishedReloading").Clip(Clips::Reload());
  // Loops with the throw trigger as its only way out, so the grenade stays ready for as long as
  // the player waits.
  c->AddState("StandGrenade", 1.0f, true, upper).Clip(Clips::StandGrenade());
  // grenadeRelease has to lie within throwGrenade (0.35 s of 0.8 s by default); a later release
  // would fall beyond the end of the clip.
  c->AddState("ThrowGrenade", t.throwGrenade, false, upper)
      .Event(t.grenadeRelease, "GrenadeStartFlying")
      .Event(t.throwGrenade, "GrenadeThrown")
      .Clip(Clips::ThrowGrenade());
  c->Layer(upper).defaultState = "Unarmed";

  for (const char* hold : {"Armed", "Unarmed"}) {
    c->AddTransition(hold, "ChangeWeapon", upper).When(n.changeWeaponTrigger).Fade(0.1f);
    c->AddTransition(hold, "Reload", upper).When(n.reloadTrigger).Fade(0.15f);
    c->AddTransition(hold, "StandGrenade", upper).When(n.standGrenadeTrigger).Fade(0.2f);
  }
  c->AddTransition("StandGrenade", "ThrowGrenade", upper).When(n.standThrowGrenadeTrigger).Fade(0.05f);
  // Armed and Unarmed have no direct link: the hold changes when one of these clips ends and reads
  // weaponInt. The value -1 leads to Unarmed, and the unconditional transition after it takes each
  // other value to Armed.
  for (const char* clip : {"ChangeWeapon", "Reload", "ThrowGrenade"}) {
    c->AddTransition(clip, "Unarmed", upper).ExitTime(1).When(n.weaponInt, Test::Equals, -1).Fade(0.2f);
    c->AddTransition(clip, "Armed", upper).ExitTime(1).Fade(0.2f);
  }
  return c;
}

}  // namespace Brakka
