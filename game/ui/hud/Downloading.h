#pragma once
// The loading screen of a match scene: shown when a replay or a return home
// starts, until the next scene replaces this one. Its bar and percentage run a
// one-second animation of game time (running again: those loads set the time
// scale to 1) that never runs ahead of the load in flight: a load slower than
// the second holds the bar at its own progress. The label counts 0% to 99%
// while sliding progressWidth units to the right.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/framework/BaseText.h"
#include "game/framework/CanvasElement.h"

namespace Brakka::UI {

class Downloading : public Vessik::UI::CanvasElement {
 public:
  /// Interface units the label travels.
  float progressWidth = 550;
  /// The bar: an image with a horizontal fill.
  Engine::Ref<Engine::Image> foreground;
  /// Carries the label; moved along x.
  Engine::Ref<Vessik::Core::Base> progressTextHolder;
  Engine::Ref<Vessik::UI::BaseText> progressText;

  Downloading() = default;
  Downloading(const Downloading& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override { FillProgress(); }

  void FillProgress();
  /// Sets the bar, the label and its place for progress t (0..1).
  void SetProgress(float t);

 private:
  Engine::Routine FillRoutine();
  Engine::RoutineHandle _fill;
};

}  // namespace Brakka::UI
