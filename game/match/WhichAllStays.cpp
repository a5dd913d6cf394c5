/*
 * Resets the position of each listed node every frame, skipping empty references.
 */
#include "game/match/WhichAllStays.h"

#include "engine/core/Node.h"

void WhichAllStays::OnFrame() {
  for (const auto& s : Stays)
    if (Engine::Node* n = s.Get()) n->SetPosition(Engine::Vector3::Zero());
}
