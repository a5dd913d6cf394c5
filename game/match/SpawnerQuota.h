#pragma once
// Ends a parachute spawner's releases once it has let `totalEmeny` copies go: it
// switches the spawner's object off, which stops its timed routines (copies
// already released fly on at the scene root). Without it a spawner releases for
// as long as it is active, and a match whose end counts the enemies left could
// never be won. Put it on the spawner's node.
//
// It looks after the routines have run (OnAfterFrame), so the release that
// reaches the quota is the last.
#include "engine/core/Behaviour.h"

class SpawnerQuota : public Engine::Behaviour {
 public:
  void VisitFields(Engine::FieldVisitor&) override {}

 protected:
  void OnAfterFrame() override;
};
