/*
 * Turns calls on a small value handle into calls on the TweenCore that is current at that moment,
 * passing the handle itself as the key. The core finds the slot by number and generation, so a
 * handle kept after its tween has ended matches nothing instead of reaching the slot's next user.
 * Setters and the Sequence append methods return the handle they were called on, so a chain
 * carries on even when one link in it had no effect.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"
#include "tween/TweenCore.h"

// The handles forward to the current world's system; with none, they read
// inactive and do nothing.
namespace Engine {

bool Tween::IsActive() const {
  TweenCore* core = TweenSystem::CurrentCore();
  return core && core->IsActive(*this);
}

bool Tween::IsPlaying() const {
  TweenCore* core = TweenSystem::CurrentCore();
  return core && core->IsPlaying(*this);
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetEase(*this, ease);
  return *this;
}

Tween& Tween::SetId(std::string_view id) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetId(*this, id);
  return *this;
}

// The view looks into the core's own string, so copy it if it must outlive the next SetId or the
// tween's end; growing the pool can move it too.
std::string_view Tween::Id() const {
  TweenCore* core = TweenSystem::CurrentCore();
  return core ? core->Id(*this) : std::string_view();
}

Tween& Tween::SetUpdate(TweenUpdate update) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetUpdate(*this, update);
  return *this;
}

Tween& Tween::SetLoops(int count) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetLoops(*this, count);
  return *this;
}

Tween& Tween::OnComplete(TweenAction callback) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetOnComplete(*this, std::move(callback));
  return *this;
}

Tween& Tween::OnKill(TweenAction callback) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->SetOnKill(*this, std::move(callback));
  return *this;
}

void Tween::Pause() {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->Pause(*this);
}

void Tween::Play() {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->Play(*this);
}

// With complete set, what is left jumps to its end and on-complete fires before on-kill.
void Tween::Kill(bool complete) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->Kill(*this, complete);
}

Sequence& Sequence::Append(Tween tween) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->Append(*this, tween);
  return *this;
}

Sequence& Sequence::AppendStepsOf(Tween tween) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->AppendStepsOf(*this, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->AppendInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenAction callback) {
  if (TweenCore* core = TweenSystem::CurrentCore()) core->AppendCallback(*this, std::move(callback));
  return *this;
}

}  // namespace Engine
