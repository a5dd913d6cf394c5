/*
 * Takes components through creation, enabling, disabling and destruction, and ties a behaviour's
 * routines to the time it is live. Being live takes an enabled component on an active node outside
 * a staged scene. UpdateLive compares that with the current state and calls the hooks, so whatever
 * changes one of these conditions has to call it afterwards.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/RoutineScheduler.h"

namespace Engine {

World& Component::GetWorld() const { return node_->GetWorld(); }

// In a staged scene UpdateLive does nothing, so this answers from the conditions instead of live_.
bool Component::WouldBeLive() const {
  if (live_) return true;
  return !destroyed_ && node_ && node_->GetScene().Staged() && enabled_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  UpdateLive();
}

void Component::UpdateLive() {
  if (destroyed_ || !node_ || node_->GetScene().Staged()) return;
  const bool nodeActive = node_->ActiveInHierarchy();
  if (nodeActive && !created_) {
    // Set before the hook, so a change made inside OnCreate that leads back here does not create
    // the component twice.
    created_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(this)) GetWorld().Register(*b);
    OnCreate();
    if (destroyed_) return;
  }
  // enabled_ is read after OnCreate: a component that disables itself there never gets OnEnable.
  const bool shouldLive = nodeActive && enabled_;
  if (shouldLive == live_) return;
  live_ = shouldLive;
  if (live_) {
    OnEnable();
  } else {
    // Routines belong to the live behaviour: disabling stops them all, whatever
    // the behaviour's own OnDisable does.
    if (auto* b = dynamic_cast<Behaviour*>(this)) b->StopAllRoutines();
    OnDisable();
  }
}

void Component::Destroy() {
  if (destroyed_) return;
  if (live_) {
    // Cleared before OnDisable, so the hook sees a component that is no longer live and cannot
    // cause a second OnDisable.
    live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(this)) b->StopAllRoutines();
    OnDisable();
  }
  destroyed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(this)) {
    b->StopAllRoutines();
    GetWorld().Unregister(*b);
  }
  // A component whose node was never active had no OnCreate, so it gets no OnDestroy either.
  if (created_) OnDestroy();
  ReleaseId();
}

void Component::Remove() {
  if (destroyed_ || removeQueued_ || !node_) return;
  removeQueued_ = true;
  GetWorld().QueueRemoval(nullptr, this, GetWorld().Time().gameTime);
}

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!IsLive()) {
    Log::Error("Behaviour: cannot start a routine on '" + GetNode().name +
               "' while it is disabled or inactive; start it from OnEnable or later.");
    return {};
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (World* w = World::CurrentOrNull()) w->Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  // With no current world there are no routines to reach, and the call does nothing.
  if (World* w = World::CurrentOrNull()) w->Routines().StopAll(*this);
}

}  // namespace Engine
