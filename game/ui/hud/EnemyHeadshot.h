#pragma once
// The short headshot notice: on each headshot of a soldier or a zombie the notice
// fades in over 0.3 s, stays 1.5 s and fades out over 0.3 s (real time, as every
// screen element). A headshot during a notice restarts it from invisible.
#include "engine/core/Ref.h"
#include "game/framework/Base.h"
#include "game/framework/CanvasElement.h"

namespace Brakka::UI {

class EnemyHeadshot : public Vessik::UI::CanvasElement {
 public:
  /// The notice whose fade is animated.
  Engine::Ref<Vessik::Core::Base> info;

  static constexpr float FadeTime = 0.3f;
  static constexpr float HoldTime = 1.5f;

  EnemyHeadshot() = default;
  EnemyHeadshot(const EnemyHeadshot& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void PlayNotice();
};

}  // namespace Brakka::UI
