/*
 * Runs the show and hide life cycle of screen elements, and the manager that subscribes them.
 * Showing and hiding each cancel any pending finish of either kind, call the start hook, wait in
 * real time and call the finish hook; the instant forms skip the wait.
 */
#include "game/framework/CanvasElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace Vessik::UI {

void CanvasElement::StopShowRoutine() {
  if (showRoutine.IsNull()) return;
  StopRoutine(showRoutine);
  showRoutine = {};
}

void CanvasElement::StopHideRoutine() {
  if (hideRoutine.IsNull()) return;
  StopRoutine(hideRoutine);
  hideRoutine = {};
}

void CanvasElement::Show() {
  StopShowRoutine();
  StopHideRoutine();
  Activate();
  OnStartShowing();
  showRoutine = StartRoutine(FinishShowing());
}

void CanvasElement::InstantShow() {
  StopShowRoutine();
  StopHideRoutine();
  Activate();
  OnStartShowing();
  OnFinishShowing();
}

void CanvasElement::Hide() {
  // Hiding an inactive element does nothing, so its hooks do not run.
  if (!GetNode().ActiveInHierarchy()) return;
  StopShowRoutine();
  StopHideRoutine();
  OnStartHiding();
  hideRoutine = StartRoutine(FinishHiding());
}

void CanvasElement::InstantHide() {
  if (!GetNode().ActiveInHierarchy()) return;
  StopShowRoutine();
  StopHideRoutine();
  OnStartHiding();
  OnFinishHiding();
  Deactivate();
}

Engine::Routine CanvasElement::FinishShowing() {
  co_await Engine::WaitRealSeconds{showTime};
  // Cleared before the hook, so a Show() or Hide() made from it does not try to stop this running
  // routine.
  showRoutine = {};
  OnFinishShowing();
}

Engine::Routine CanvasElement::FinishHiding() {
  co_await Engine::WaitRealSeconds{hideTime};
  hideRoutine = {};
  OnFinishHiding();
  Deactivate();
}

void CanvasManager::OnCreate() {
  canvasElements.clear();
  for (CanvasElement* e : GetNode().GetComponentsInChildren<CanvasElement>(true)) canvasElements.emplace_back(e);
  for (auto& ref : canvasElements) {
    CanvasElement* e = ref.Get();
    if (!e) continue;
    // Active only for the Subscribe() call; every element ends up hidden.
    e->Activate();
    e->Subscribe();
    e->Deactivate();
  }
}

void CanvasManager::OnDestroy() {
  for (auto& ref : canvasElements)
    if (CanvasElement* e = ref.Get()) e->Unsubscribe();
}

}  // namespace Vessik::UI
