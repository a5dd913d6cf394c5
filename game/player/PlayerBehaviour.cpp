// PlayerBehaviour: start-up, movement, jump, crouch, the spine and left-hand
// poses, noise, health and death. The combat half is in PlayerCombat.cpp, the
// grenades in PlayerGrenades.cpp, getting in and out of cars in PlayerVehicles.cpp.
#include "game/player/PlayerBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/combat/Attackers.h"
#include "game/framework/Events.h"
#include "game/gamestate/Layers.h"
#include "game/input/InputController.h"
#include "game/player/bullets/EnemyBullet.h"
#include "game/player/weapon/PlayerWeapon.h"

namespace Brakka {

using Engine::Vector3;
using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;
using IntListener = Vessik::Core::Event<int>::Listener;

// Null while no player exists, so callers have to check the result.
PlayerTarget* PlayerTarget::Current() { return PlayerBehaviour::instance; }

// Clears the pointer only if it is still this player's, so the end of an older player leaves a
// newer one in place. OnDestroy does the same; repeating it here covers an object that goes away
// without that call.
PlayerBehaviour::~PlayerBehaviour() {
  if (instance == this) instance = nullptr;
}

// --- start-up -----------------------------------------------------------------------------------

void PlayerBehaviour::OnCreate() {
  instance = this;
  // A spawned copy carries the original's flags but none of its routines, and
  // its animator starts afresh with no clip under way; its start weapon is drawn
  // from nothing selected.
  IsFire = false;
  // Only StopJump clears this flag, and a copy has no such routine running: a copied true would
  // keep the new player rising.
  _jumpingTriggered = false;
  IsJumping = IsSwapingWeapon = IsReloading = IsThrowingGrenade = false;
  _currentGrenade = nullptr;
  CurrentWeaponIndex = -1;

  Engine::Node& node = GetNode();
  _characterController = node.GetComponent<Engine::CharacterController>();
  _animator = node.GetComponent<Engine::Animator>();
  if (!_characterController)
    Engine::Log::Error("PlayerBehaviour: no CharacterController on the player's node; add one before the "
                       "PlayerBehaviour, or the player cannot move.");
  if (Engine::Animator* a = _animator.Get()) {
    a->applyRootMotion = movementSettings.ApplyRootMotion;
    a->RegisterEvent("StartJumping", this, &PlayerBehaviour::StartJumping);
    a->RegisterEvent("FinishedJumping", this, &PlayerBehaviour::FinishedJumping);
    a->RegisterEvent("LandSound", this, &PlayerBehaviour::LandSound);
    a->RegisterEvent("StartChangingWeapon", this, &PlayerBehaviour::StartChangingWeapon);
    a->RegisterEvent("UnequipEvent", this, &PlayerBehaviour::UnequipEvent);
    a->RegisterEvent("FinishChangingWeapon", this, &PlayerBehaviour::FinishChangingWeapon);
    a->RegisterEvent("FinishedReloading", this, &PlayerBehaviour::FinishedReloading);
    a->RegisterEvent("GrenadeStartFlying", this, &PlayerBehaviour::GrenadeStartFlying);
    a->RegisterEvent("GrenadeThrown", this, &PlayerBehaviour::GrenadeThrown);
  } else {
    Engine::Log::Error("PlayerBehaviour: no Animator on the player's node; add one before the PlayerBehaviour, or "
                       "jumps, weapon changes and reloads never finish.");
  }

  // The layer matters beyond the message: GroundProbe takes the player's own layer out of its mask
  // only when the node is on it.
  if (Engine::Layers::LayerToName(node.layer) != Layers::Player)
    Engine::Log::Error("PlayerBehaviour: Player has to be layered as Player.");

  InitialiseWeapons();

  if (Engine::CharacterController* cc = _characterController.Get()) {
    // Stand puts these values back, so the controller must have its standing size when the player
    // is created.
    _characterControllerInitialHeight = cc->height;
    _characterControllerInitialCenter = cc->center;
  }
  if (Engine::Node* spine = IkSettings.Spine.Get()) spineRestLocalRotation_ = spine->LocalRotation();

  // Comes last because the handlers use the components and weapons set up above.
  Subscribe();
}

void PlayerBehaviour::OnDestroy() {
  Unsubscribe();
  if (instance == this) instance = nullptr;
}

// The events are static and outlive the player, and each listener holds this object's address.
// Every line here therefore needs its twin in Unsubscribe, or the event would go on calling a
// destroyed player.
void PlayerBehaviour::Subscribe() {
  Events::JumpRequested += Listener::Of<&PlayerBehaviour::OnJumpRequested>(this);
  Events::CrouchRequested += Listener::Of<&PlayerBehaviour::OnCrouchRequested>(this);
  Events::FireRequested += Listener::Of<&PlayerBehaviour::OnFireRequested>(this);
  Events::ReloadRequested += Listener::Of<&PlayerBehaviour::OnReloadRequested>(this);
  Events::SwapWeaponRequested += IntListener::Of<&PlayerBehaviour::OnSwapWeaponRequested>(this);
  Events::DropWeaponRequested += IntListener::Of<&PlayerBehaviour::OnDropWeaponRequested>(this);
  Events::AimActivateRequested += Listener::Of<&PlayerBehaviour::OnAimActivateRequested>(this);
  Events::GrenadeStartThrowRequest += Listener::Of<&PlayerBehaviour::OnGrenadeStartThrowRequest>(this);
  Events::GrenadeFinishThrowRequest += Listener::Of<&PlayerBehaviour::OnGrenadeFinishThrowRequest>(this);
  Events::PlayerGetInVehicle += Listener::Of<&PlayerBehaviour::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle += Listener::Of<&PlayerBehaviour::OnPlayerGetOutVehicle>(this);
}

// Each listener is built again from the same method and object, which is how the event finds the
// one to remove; a different method here would leave the old one subscribed.
void PlayerBehaviour::Unsubscribe() {
  Events::JumpRequested -= Listener::Of<&PlayerBehaviour::OnJumpRequested>(this);
  Events::CrouchRequested -= Listener::Of<&PlayerBehaviour::OnCrouchRequested>(this);
  Events::FireRequested -= Listener::Of<&PlayerBehaviour::OnFireRequested>(this);
  Events::ReloadRequested -= Listener::Of<&PlayerBehaviour::OnReloadRequested>(this);
  Events::SwapWeaponRequested -= IntListener::Of<&PlayerBehaviour::OnSwapWeaponRequested>(this);
  Events::DropWeaponRequested -= IntListener::Of<&PlayerBehaviour::OnDropWeaponRequested>(this);
  Events::AimActivateRequested -= Listener::Of<&PlayerBehaviour::OnAimActivateRequested>(this);
  Events::GrenadeStartThrowRequest -= Listener::Of<&PlayerBehaviour::OnGrenadeStartThrowRequest>(this);
  Events::GrenadeFinishThrowRequest -= Listener::Of<&PlayerBehaviour::OnGrenadeFinishThrowRequest>(this);
  Events::PlayerGetInVehicle -= Listener::Of<&PlayerBehaviour::OnPlayerGetInVehicle>(this);
  Events::PlayerGetOutVehicle -= Listener::Of<&PlayerBehaviour::OnPlayerGetOutVehicle>(this);
}

Engine::CharacterController* PlayerBehaviour::Controller() const { return _characterController.Get(); }
Engine::Animator* PlayerBehaviour::GetAnimator() const { return _animator.Get(); }

// --- per frame ------------------------------------------------------------------------------------

void PlayerBehaviour::OnFrame() {
  const float dt = GetWorld().Time().gameDelta;
  if (!StepsStopped() && _characterController) {
    // The order matters. The probe sets IsGrounded, which both moves read; the smoothed input
    // feeds the run decision; and that decision picks the forward speed in MoveHorizontally.
    GroundProbe();
    SmoothInput(dt);
    DecideRun();
    ApplyGravityAndJump(dt);
    MoveHorizontally(dt);
  }
  // Runs even while the movement steps are stopped, so the fire point does not go stale then.
  UpdateFirePoint();
}

void PlayerBehaviour::GroundProbe() {
  const Engine::CharacterController& cc = *_characterController;
  const Engine::Node& node = GetNode();
  Engine::RayHit hit;
  // Starts inside the capsule, which the cast therefore would not see anyway; leaving
  // the player's own layer out of the mask drops the capsule before the narrow phase,
  // where Bullet would otherwise solve the sphere's penetration of it every frame.
  Engine::LayerMask mask = Engine::Layers::DefaultQueryMask();
  if (node.layer == Engine::Layers::Player) mask = mask & ~Engine::LayerMask::Of(node.layer);
  // The sphere starts one unit above the node and travels 0.6 of the controller's current height,
  // so crouching changes the reach. With height 1.8 and radius 0.3 it travels 1.08, and its lowest
  // point ends 1.08 + 0.3 - 1 = 0.38 below the node's origin.
  IsGrounded = Engine::Physics::SphereCast(node.Position() + node.Up(), cc.radius, Vector3::Down(), hit,
                                           0.6f * cc.height, mask);
  if (Engine::Animator* a = _animator.Get()) {
    a->SetBool(animationsParameters.groundedBool, IsGrounded);
    a->SetBool(animationsParameters.jumpBool, IsJumping);
  }
}

void PlayerBehaviour::SmoothInput(float dt) {
  // A constant rate, not a fraction of the distance left: at a speed of 5 and a frame of 0.02 s
  // the step is 0.1, so going from 0 to 1 takes ten frames. MoveTowards stops exactly on the
  // target, so released input does come to rest at 0, which Noise relies on.
  const float step = _movementLerpSpeed * dt;
  _forward = Engine::MoveTowards(_forward, InputController::VerticalMovement, step);
  _strafe = Engine::MoveTowards(_strafe, InputController::HorizontalMovement, step);
  if (Engine::Animator* a = _animator.Get()) {
    a->SetFloat(animationsParameters.verticalMovementFloat, _forward);
    a->SetFloat(animationsParameters.horizontalMovementFloat, _strafe);
  }
}

void PlayerBehaviour::DecideRun() {
  // An armed player runs only when moving forward, and the test reads the smoothed value, so the
  // run starts a little after the input does. An unarmed player may run in any direction. Each of
  // the other states blocks the run for as long as it lasts.
  IsRunning = InputController::IsRun && (IsUnarmedMode || _forward > 0.3f) && !IsReloading && !IsThrowingGrenade &&
              !IsFire && !IsJumping && !IsCrouching && !IsAiming;
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.runBool, IsRunning);
}

void PlayerBehaviour::ApplyGravityAndJump(float dt) {
  if (IsGrounded) {
    // _gravity is a downward speed. On the ground it is held at the base value, so no fall speed
    // builds up there.
    _gravity = _baseGravity;
    _resetGravity = false;
  } else {
    // The first airborne frame swaps the ground value for the reset value, once per fall; later
    // frames only add to it. With a reset value of 0, a modifier of 10 and frames of 0.02 s, the
    // speed after five frames is 1.
    if (!_resetGravity) {
      _gravity = _resetGravityValue;
      _resetGravity = true;
    }
    _gravity += dt * _gravityModifier;
  }
  // While the jump is triggered the rise is steady and ignores _gravity: a JumpSpeed of 5 held for
  // 0.3 s lifts the player about 1.5 units. _gravity still grows in the air meanwhile, so the
  // descent begins at the speed gathered during the rise.
  const float verticalSpeed = _jumpingTriggered ? movementSettings.JumpSpeed : -_gravity;
  _characterController->Move({0, verticalSpeed * dt, 0});
}

void PlayerBehaviour::MoveHorizontally(float dt) {
  // Only the direction of the input survives: strafe 1 with forward 1 becomes about 0.71 on each
  // axis, so diagonals are no faster, and a forward of 0.2 alone becomes 1. The speeds below
  // therefore apply in full while the input is still easing.
  Vector3 v = Vector3(_strafe, 0, _forward).Normalized();
  const PlayerMovementSettings& m = movementSettings;
  if (!IsGrounded) {
    v *= m.AirSpeed;
  } else if (m.ApplyRootMotion) {
    // On the ground the clips carry the player, and a scripted move on top would count the motion
    // twice. In the air the branch above has already taken over, so AirSpeed applies with root
    // motion too.
    v = Vector3::Zero();
  } else if (IsCrouching) {
    v.x *= m.CrouchStrafeSpeed;
    v.z *= m.CrouchForwardSpeed;
  } else {
    // Sprinting changes only the forward axis; sideways movement keeps StrafeSpeed.
    v.z *= IsRunning ? m.SprintSpeed : m.ForwardSpeed;
    v.x *= m.StrafeSpeed;
  }
  // The vector so far is in the player's own axes; the node's rotation turns it into world space.
  _characterController->Move(GetNode().Rotation() * v * dt);
}

void PlayerBehaviour::OnAfterFrame() { UpdateSpinePose(); }

void PlayerBehaviour::UpdateSpinePose() {
  const bool weaponRaised =
      IsAlive && !IsRunning && !IsReloading && !IsThrowingGrenade && !IsUnarmedMode && !IsDrivingVehicle;
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.aimingBool, weaponRaised);

  Engine::Node* spine = IkSettings.Spine.Get();
  if (!spine) return;
  // No clip poses the spine, so its rest pose stands in for this frame's animated
  // pose: the turn below never accumulates from frame to frame.
  spine->SetLocalRotation(spineRestLocalRotation_);
  // The rest pose has already been written at this point, so lowering the weapon also straightens
  // the spine.
  if (!weaponRaised) return;
  // LookAt sets the whole rotation, so it must precede the local turn, which corrects the spine
  // relative to that direction. While aiming, the weapon's own correction replaces the general one
  // and is not added to it.
  if (Engine::Node* lookAt = IkSettings.LookAt.Get()) spine->LookAt(lookAt->Position());
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  spine->RotateLocal(IsAiming && weapon ? weapon->ScopeSettings.PlayerSpineRotation : IkSettings.SpineRotation);
}

void PlayerBehaviour::OnAnimationIK(int /*layer*/) {
  if (!IsAlive) return;
  Engine::Animator* a = _animator.Get();
  if (!a) return;
  using Engine::IKGoal;
  PlayerWeapon* weapon = CurrentWeaponBehaviour();
  Engine::Node* grip = weapon ? weapon->LeftHandIk.Get() : nullptr;
  // The test for no weapon comes first because the scope test further on reads through the
  // pointer. A missing grip also frees the hand, so the code below can use grip unchecked.
  const bool handFree = !weapon || IsReloading || IsThrowingGrenade || IsUnarmedMode || IsSwapingWeapon ||
                        (IsAiming && weapon->ScopeSettings.IsFPS) || !grip;
  if (handFree) {
    // A weight of 0 leaves the hand to the clip, while 1 pins it to the grip. Both are written on
    // this path so that a hand pinned earlier is let go.
    a->SetIKPositionWeight(IKGoal::LeftHand, 0);
    a->SetIKRotationWeight(IKGoal::LeftHand, 0);
    return;
  }
  a->SetIKPositionWeight(IKGoal::LeftHand, 1);
  a->SetIKRotationWeight(IKGoal::LeftHand, 1);
  a->SetIKPosition(IKGoal::LeftHand, grip->Position());
  a->SetIKRotation(IKGoal::LeftHand, grip->Rotation());
}

float PlayerBehaviour::Noise() const {
  // The first matching state decides and nothing is added up, so the tests run from loudest to
  // quietest: firing while jumping gives 30, and reloading while walking upright gives 5, not 8.
  if (IsDrivingVehicle || IsFire) return 30;
  if (_jumpingTriggered) return 7;
  if (const Engine::Animator* a = _animator.Get()) {
    NoiseParameterIds& ids = noiseIds_;
    // The ids are looked up once and kept, and made again only when a parameter name differs from
    // the one they were made for, since VisitFields exposes the names to change.
    if (!ids.made || ids.vertical != animationsParameters.verticalMovementFloat ||
        ids.horizontal != animationsParameters.horizontalMovementFloat) {
      ids.vertical = animationsParameters.verticalMovementFloat;
      ids.horizontal = animationsParameters.horizontalMovementFloat;
      ids.verticalId = Engine::Animator::ParameterId(ids.vertical);
      ids.horizontalId = Engine::Animator::ParameterId(ids.horizontal);
      ids.made = true;
    }
    if (a->GetFloat(ids.verticalId) != 0 || a->GetFloat(ids.horizontalId) != 0) return IsCrouching ? 3 : 5;
  }
  if (IsReloading) return 3;
  return 0;
}

// --- jump and crouch ------------------------------------------------------------------------------

void PlayerBehaviour::OnJumpRequested() {
  if (StepsStopped()) return;
  // A crouching player only stands up on this request; jumping takes another one.
  if (IsCrouching) {
    Stand();
    return;
  }
  // Aiming ends before the checks below, so it is dropped even when the jump is refused.
  if (IsAiming) DeactivateAiming();
  if (_jumpingTriggered || !IsGrounded || !IsLive()) return;
  PlaySound(sounds.JumpSound);
  _jumpingTriggered = true;
  stopJumpRoutine_.handle = StartRoutine(StopJump());
}

Engine::Routine PlayerBehaviour::StopJump() {
  // The rise is timed rather than measured: it ends after JumpTime whatever height was reached,
  // and ApplyGravityAndJump then goes back to falling.
  co_await Engine::WaitSeconds{movementSettings.JumpTime};
  _jumpingTriggered = false;
}

void PlayerBehaviour::OnCrouchRequested() {
  if (StepsStopped()) return;
  if (IsCrouching) Stand();
  else Crouch();
}

void PlayerBehaviour::Crouch() {
  IsCrouching = true;
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.crouchBool, true);
  if (Engine::CharacterController* cc = _characterController.Get()) {
    // Center and height have to change together, because a capsule shrinks around its center.
    // Going from height 2 at center 1 to height 1 would lift the bottom from 0 to 0.5, unless the
    // center drops to 0.5.
    cc->center = crouchSettings.CharacterCenterCrouching;
    cc->height = crouchSettings.CharacterHeightCrouching;
  }
  // Raised after the resize, so listeners already see the crouched state.
  Events::PlayerCrouch.Call();
}

void PlayerBehaviour::Stand() {
  IsCrouching = false;
  if (Engine::Animator* a = _animator.Get()) a->SetBool(animationsParameters.crouchBool, false);
  if (Engine::CharacterController* cc = _characterController.Get()) {
    cc->center = _characterControllerInitialCenter;
    cc->height = _characterControllerInitialHeight;
  }
  Events::PlayerStand.Call();
}

// IsJumping follows the jump clip's events, while _jumpingTriggered covers just the powered rise.
// The clip needs both events: without the finishing one, DecideRun would keep the run blocked.
void PlayerBehaviour::StartJumping() { IsJumping = true; }
void PlayerBehaviour::FinishedJumping() { IsJumping = false; }
void PlayerBehaviour::LandSound() { PlaySound(sounds.LandSound); }

// --- health and death -----------------------------------------------------------------------------

void PlayerBehaviour::AddDeltaHP(float deltaHP) {
  // Negative values hurt and positive ones heal: 10 hp with -25 gives 0, not -15. PlayerChangedHP
  // goes out before Die, so at a fatal hit its listeners see 0 hp with IsAlive still true.
  hp = std::clamp(hp + deltaHP, 0.0f, MaxHP);
  Events::PlayerChangedHP.Call();
  if (hp <= 0) Die();
}

void PlayerBehaviour::TakeDamage(const Damage& hit) {
  Engine::Node* source = hit.source.Get();
  // Counted before the health changes, so listeners to PlayerChangedHP and
  // PlayerDied already read it.
  const size_t kind = static_cast<size_t>(hit.kind);
  if (kind < HpLostTo.size()) {
    if (hit.kind == DamageKind::GrenadeBlast) {
      // A blast in range kills outright whatever its amount, so all the health left counts as lost
      // to it.
      if (IsAlive && Vector3::Distance(GetNode().Position(), hit.point) < GrenadeKillDistance) HpLostTo[kind] += hp;
    } else if (IsAlive) {
      // Counts only health that was there to lose: a hit of 35 at 20 hp adds 20, and a negative
      // amount adds nothing.
      HpLostTo[kind] += std::clamp(hit.amount, 0.0f, hp);
    }
  }
  switch (hit.kind) {
    case DamageKind::Bullet:
      PlaySound(sounds.HitSound);
      AddDeltaHP(-hit.amount);
      // Listeners get null when the source no longer exists or carries no EnemyBullet.
      Events::PlayerBulletHit.Call(source ? source->GetComponent<EnemyBullet>() : nullptr);
      return;
    case DamageKind::Strike:
      PlaySound(sounds.HitSound);
      AddDeltaHP(-hit.amount);
      Events::PlayerZombieHit.Call(StrikingZombie(hit));
      return;
    case DamageKind::GrenadeBlast:
      // Calls Die directly, so a blast raises PlayerDied but not PlayerChangedHP, and hp keeps its
      // value. At exactly GrenadeKillDistance the player survives.
      if (Vector3::Distance(GetNode().Position(), hit.point) < GrenadeKillDistance) Die();
      return;
    // These kinds only change the health: no hit sound and no hit event of their own.
    case DamageKind::Vehicle:
    case DamageKind::Zone:
    case DamageKind::Fall:
      AddDeltaHP(-hit.amount);
      return;
  }
}

void PlayerBehaviour::OnBulletHit(EnemyBullet& bullet) {
  Engine::Node& node = bullet.GetNode();
  // The bullet's own node is the source, which is what lets TakeDamage find the EnemyBullet again
  // for its event.
  TakeDamage({bullet.damage, DamageKind::Bullet, node, node.Position(), node.Forward()});
}

void PlayerBehaviour::OnZombieHit(ZombieBehaviour* zombie) {
  if (zombie) TakeDamage(StrikeDamage(*zombie, GetNode().Position()));
}

void PlayerBehaviour::OnGrenadeHit(const Engine::Node& grenade) {
  // The amount is 0 because TakeDamage judges a blast by distance alone. The cast is needed since
  // the reference holds a non-const node.
  TakeDamage({0, DamageKind::GrenadeBlast, Engine::Ref<Engine::Node>(const_cast<Engine::Node&>(grenade)),
              grenade.Position(), {}});
}

void PlayerBehaviour::Die() {
  if (!IsAlive) return;
  // Cleared before anything else, so a listener below that causes more damage meets the check
  // above and cannot start a second death.
  IsAlive = false;
  if (Engine::CharacterController* cc = _characterController.Get()) cc->SetEnabled(false);
  Engine::Animator* a = _animator.Get();
  // A driver gets no death clip, but the aiming flag is cleared either way.
  if (a && !IsDrivingVehicle) a->SetTrigger(animationsParameters.dieTrigger);
  if (a) a->SetBool(animationsParameters.aimingBool, false);
  // Goes through the event because this player's own handler is subscribed to it, so a throw under
  // way is finished along with everything else that listens.
  if (IsThrowingGrenade) Events::GrenadeFinishThrowRequest.Call();
  if (IsAiming) DeactivateAiming();
  // Raised last, when the controller, the throw and the aim have been dealt with.
  Events::PlayerDied.Call();
}

// --- fields ---------------------------------------------------------------------------------------

void PlayerBehaviour::VisitFields(Engine::FieldVisitor& v) {
  // One name per slot, fixed at compile time so that no string is built on each visit. If
  // MaxWeaponCount grows, add names here: the extra entries would otherwise be null pointers.
  static constexpr const char* kSlotNames[MaxWeaponCount] = {
      "weaponSettings.AllWeapons[0]",  "weaponSettings.AllWeapons[1]",  "weaponSettings.AllWeapons[2]",
      "weaponSettings.AllWeapons[3]",  "weaponSettings.AllWeapons[4]",  "weaponSettings.AllWeapons[5]",
      "weaponSettings.AllWeapons[6]",  "weaponSettings.AllWeapons[7]",  "weaponSettings.AllWeapons[8]",
      "weaponSettings.AllWeapons[9]",  "weaponSettings.AllWeapons[10]", "weaponSettings.AllWeapons[11]",
      "weaponSettings.AllWeapons[12]", "weaponSettings.AllWeapons[13]"};
  v("IsAlive", IsAlive);
  v("hp", hp);
  v("IsCrouching", IsCrouching);
  v("IsDrivingVehicle", IsDrivingVehicle);
  v("DrivingVehicle", DrivingVehicle);
  v("FireHitObject", FireHitObject);
  v("CurrentWeaponIndex", CurrentWeaponIndex);

  PlayerMovementSettings& m = movementSettings;
  v("movementSettings.AirSpeed", m.AirSpeed);
  v("movementSettings.JumpSpeed", m.JumpSpeed);
  v("movementSettings.JumpTime", m.JumpTime);
  v("movementSettings.ApplyRootMotion", m.ApplyRootMotion);
  v("movementSettings.ForwardSpeed", m.ForwardSpeed);
  v("movementSettings.StrafeSpeed", m.StrafeSpeed);
  v("movementSettings.SprintSpeed", m.SprintSpeed);
  v("movementSettings.CrouchForwardSpeed", m.CrouchForwardSpeed);
  v("movementSettings.CrouchStrafeSpeed", m.CrouchStrafeSpeed);
  v("crouchSettings.CharacterHeightCrouching", crouchSettings.CharacterHeightCrouching);
  v("crouchSettings.CharacterCenterCrouching", crouchSettings.CharacterCenterCrouching);
  v("IkSettings.LookAt", IkSettings.LookAt);
  v("IkSettings.Spine", IkSettings.Spine);
  v("IkSettings.SpineRotation", IkSettings.SpineRotation);
  v("sounds.AudioSource", sounds.AudioSource);

  PlayerAnimationParameters& p = animationsParameters;
  v("animationsParameters.verticalMovementFloat", p.verticalMovementFloat);
  v("animationsParameters.horizontalMovementFloat", p.horizontalMovementFloat);
  v("animationsParameters.runBool", p.runBool);
  v("animationsParameters.weaponInt", p.weaponInt);
  v("animationsParameters.changeWeaponTrigger", p.changeWeaponTrigger);
  v("animationsParameters.aimingBool", p.aimingBool);
  v("animationsParameters.reloadTrigger", p.reloadTrigger);
  v("animationsParameters.jumpBool", p.jumpBool);
  v("animationsParameters.groundedBool", p.groundedBool);
  v("animationsParameters.crouchBool", p.crouchBool);
  v("animationsParameters.standGrenadeTrigger", p.standGrenadeTrigger);
  v("animationsParameters.standThrowGrenadeTrigger", p.standThrowGrenadeTrigger);
  v("animationsParameters.vehicleBool", p.vehicleBool);
  v("animationsParameters.dieTrigger", p.dieTrigger);

  // The mask is unsigned, so it is visited as an int and written back in case the visitor changed
  // it. The bits survive the round trip: a mask with all 32 set shows as -1.
  int layers = static_cast<int>(weaponSettings.shootingLayers.bits);
  v("weaponSettings.shootingLayers", layers);
  weaponSettings.shootingLayers.bits = static_cast<uint32_t>(layers);
  v("weaponSettings.CurrentWeapon", weaponSettings.CurrentWeapon);
  for (int i = 0; i < MaxWeaponCount; ++i) v(kSlotNames[i], weaponSettings.AllWeapons[static_cast<size_t>(i)]);

  v("grenadeSettings.GrenadePrefab", grenadeSettings.GrenadePrefab);
  v("grenadeSettings.GrenadePosition", grenadeSettings.GrenadePosition);
  v("grenadeSettings.GrenadeArmParent", grenadeSettings.GrenadeArmParent);
  v("_currentGrenade", _currentGrenade);

  v("_characterController", _characterController);
  v("_animator", _animator);
}

void PlayerBehaviour::Validate() {
  movementSettings.Validate();
  // Looked up on the node rather than read from _characterController, so this does not depend on
  // OnCreate having run. Without a controller, infinity means that no standing height limits the
  // crouching one.
  const Engine::CharacterController* cc = GetNode().GetComponent<Engine::CharacterController>();
  crouchSettings.Validate(cc ? cc->height : std::numeric_limits<float>::infinity());
  hp = std::clamp(hp, 0.0f, MaxHP);
}

}  // namespace Brakka
