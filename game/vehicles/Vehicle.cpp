/*
 * Ties a car's engine sound, brakes and run-over damage to its driver and its body. PlayerGetIn
 * and PlayerGetOut switch IsPlayerIn, which the pitch routine and the resume handler read to
 * decide whether the engine still has work to do. The velocity stored at each physics step is what
 * a later contact uses for both the threshold and the damage. Event subscriptions last from
 * OnCreate to OnDestroy.
 */
#include "game/vehicles/Vehicle.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Damage.h"
#include "game/framework/Events.h"
#include "game/vehicles/WheelDrive.h"

namespace Brakka {

using Vessik::Core::Events;
using Listener = Vessik::Core::Event<>::Listener;

// The body, the wheel drive and the pitch routine are left out on purpose: OnCreate looks up the
// first two on the copy's own node. A new field that copies should keep has to be added here.
Vehicle::Vehicle(const Vehicle& o)
    : Vessik::Core::Base(o), playerSit(o.playerSit), playerStand(o.playerStand), idleSound(o.idleSound) {}

void Vehicle::OnCreate() {
  _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
  _wheelDrive = GetNode().GetComponent<WheelDrive>();
  if (!_rigidbody)
    Engine::Log::Error("Vehicle: '" + GetNode().name + "' has no Rigidbody on its node; add one before the Vehicle, "
                       "or the car cannot move.");
  if (!_wheelDrive)
    Engine::Log::Error("Vehicle: '" + GetNode().name + "' has no WheelDrive on its node; add one before the "
                       "Vehicle, or the car cannot be driven.");
  Subscribe();
}

void Vehicle::OnDestroy() { Unsubscribe(); }

void Vehicle::Subscribe() {
  Events::GamePaused += Listener::Of<&Vehicle::OnGamePaused>(this);
  Events::GameResumed += Listener::Of<&Vehicle::OnGameResumed>(this);
  Events::GameFinished += Listener::Of<&Vehicle::OnGameFinished>(this);
}

void Vehicle::Unsubscribe() {
  Events::GamePaused -= Listener::Of<&Vehicle::OnGamePaused>(this);
  Events::GameResumed -= Listener::Of<&Vehicle::OnGameResumed>(this);
  Events::GameFinished -= Listener::Of<&Vehicle::OnGameFinished>(this);
}

void Vehicle::PlayerGetIn() {
  // Set before the pitch routine starts, since that routine ends as soon as it sees nobody in the
  // car.
  IsPlayerIn = true;
  if (Engine::AudioSource* s = idleSound.Get()) s->Play();
  if (WheelDrive* d = _wheelDrive.Get()) d->DeactivateBrake();
  // A driver can leave and return before the old routine has woken to notice; without this stop
  // two routines would then set the pitch.
  StopRoutine(pitchRoutine_);
  pitchRoutine_ = StartRoutine(ChangeSoundPitch());
}

void Vehicle::PlayerGetOut() {
  IsPlayerIn = false;
  if (Engine::AudioSource* s = idleSound.Get()) s->Stop();
  if (WheelDrive* d = _wheelDrive.Get()) d->Brake();
}

// 10 m/s gives 1.5; 30 m/s would give 2.5 and is capped at 2.
float Vehicle::EnginePitch(float speed) { return std::min(2.0f, 1.0f + 0.05f * speed); }

float Vehicle::Speed() const {
  const Engine::Rigidbody* b = _rigidbody.Get();
  return b ? b->Velocity().Magnitude() : 0.0f;
}

Engine::Routine Vehicle::ChangeSoundPitch() {
  for (;;) {
    // Looked up again after every wait, because the source may have gone in the meantime.
    Engine::AudioSource* s = idleSound.Get();
    if (!IsPlayerIn || !s) co_return;
    s->pitch = EnginePitch(Speed());
    co_await Engine::NextFrame{};
  }
}

void Vehicle::OnGamePaused() {
  if (Engine::AudioSource* s = idleSound.Get()) s->Stop();
}

void Vehicle::OnGameResumed() {
  if (Engine::AudioSource* s = idleSound.Get(); s && IsPlayerIn) s->Play();
}

void Vehicle::OnGameFinished() { OnGamePaused(); }

void Vehicle::OnPhysicsStep() {
  const Engine::Rigidbody* body = _rigidbody.Get();
  // Without a body the stored speed is 0, which OnContactBegin rejects as too slow.
  velocityBeforeStep_ = body ? body->Velocity() : Engine::Vector3::Zero();
}

void Vehicle::OnContactBegin(Engine::Collider& other) {
  // How fast the car came in: after the step the impact has already slowed it,
  // and a car that was standing still and got shoved runs nobody over.
  const Engine::Vector3 velocity = velocityBeforeStep_;
  const float speed = velocity.Magnitude();
  // Also guards the division below: from here on speed is at least RunOverSpeed, never 0.
  if (speed < RunOverSpeed) return;
  Engine::Node& struck = other.GetNode();
  // A character's capsule carries no receiver itself; its body's hit zones do.
  DamageReceiver* receiver = FindDamageReceiver(struck);
  if (!receiver) receiver = struck.GetComponentInChildren<DamageReceiver>();
  if (!receiver) return;
  // A stored velocity of (3, 0, 4) has speed 5, so the hit is 5 points in the direction (0.6, 0,
  // 0.8).
  receiver->TakeDamage({speed, DamageKind::Vehicle, Engine::Ref<Engine::Node>(GetNode()), struck.Position(),
                        velocity / speed});
}

void Vehicle::VisitFields(Engine::FieldVisitor& v) {
  v("playerSit", playerSit);
  v("playerStand", playerStand);
  v("idleSound", idleSound);
  v("IsPlayerIn", IsPlayerIn);
  v("_rigidbody", _rigidbody);
  v("_wheelDrive", _wheelDrive);
}

}  // namespace Brakka
