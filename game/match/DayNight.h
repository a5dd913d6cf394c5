#pragma once
// Turns its node (the sun's: DirectionalLight lights along the node's forward
// direction) about its own x axis by Speed / 60 degrees every frame: one degree
// a second at 60 frames a second with Speed 1. A per-frame step, so it holds
// still while the game is paused.
#include "engine/core/Behaviour.h"

class DayNight : public Engine::Behaviour {
 public:
  float Speed = 1;

  void VisitFields(Engine::FieldVisitor& v) override { v("Speed", Speed); }

 protected:
  void OnFrame() override;
};
