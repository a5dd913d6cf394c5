/*
 * Keeps a screen up from scene load and plays a fading notice on it for each soldier or zombie
 * headshot event. Both events lead to the same method.
 */
#include "game/ui/hud/EnemyHeadshot.h"

#include "engine/tween/Ease.h"
#include "game/framework/Events.h"

namespace Brakka::UI {

using Vessik::Core::Event;
using Vessik::Core::Events;
using Listener = Event<>::Listener;

void EnemyHeadshot::VisitFields(Engine::FieldVisitor& v) {
  CanvasElement::VisitFields(v);
  v("info", info);
}

void EnemyHeadshot::Subscribe() {
  Events::SceneLoaded += Listener::Of<&EnemyHeadshot::Show>(this);
  Events::EnemyHeadshot += Listener::Of<&EnemyHeadshot::PlayNotice>(this);
  Events::ZombieHeadshot += Listener::Of<&EnemyHeadshot::PlayNotice>(this);
}

void EnemyHeadshot::Unsubscribe() {
  Events::SceneLoaded -= Listener::Of<&EnemyHeadshot::Show>(this);
  Events::EnemyHeadshot -= Listener::Of<&EnemyHeadshot::PlayNotice>(this);
  Events::ZombieHeadshot -= Listener::Of<&EnemyHeadshot::PlayNotice>(this);
}

// The screen itself is shown at scene load, so the notice must start invisible until a headshot.
void EnemyHeadshot::OnStartShowing() {
  if (Vessik::Core::Base* notice = info.Get()) notice->SetFade(0);
}

void EnemyHeadshot::PlayNotice() {
  Vessik::Core::Base* notice = info.Get();
  if (!notice) return;
  // The old sequence has to go first, or its remaining fades would compete with the new one. A
  // full run takes 0.3 + 1.5 + 0.3 = 2.1 s.
  notice->KillSequences(false);
  notice->SetFade(0);
  notice->Sequence({notice->Fade(1, FadeTime).SetEase(Engine::Ease::InSine), notice->Delay(HoldTime),
                    notice->Fade(0, FadeTime).SetEase(Engine::Ease::InSine)});
}

}  // namespace Brakka::UI
