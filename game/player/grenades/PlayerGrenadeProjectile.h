#pragma once
// Draws where a held grenade would fly: from the player's grenade position
// along the launch velocity under gravity, sampled every timeStep seconds and
// cut at the first surface the player's shots could hit. Shown from the moment a
// grenade is taken (Events::PlayerStartGrenadeThrow) to its release
// (Events::PlayerFinishGreandeThrow), recomputed every frame. On the player's
// rig beside PlayerBehaviour; the line renderer is editor-set.
//
// The preview ignores drag and the grenade's size; the real flight is left to
// the physics. An arc that meets nothing (thrown into the sky or over a cliff)
// stops after MaxSamples samples, 6 s of flight, far beyond any throw's landing.
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"

namespace Engine {
class LineRenderer;
}

namespace Brakka {

class PlayerBehaviour;

class PlayerGrenadeProjectile : public Engine::Behaviour {
 public:
  /// Seconds of flight between samples.
  static constexpr float timeStep = 0.06f;
  /// Most points an arc has, its start included.
  static constexpr int MaxSamples = 100;

  Engine::Ref<Engine::LineRenderer> lineRenderer;

  /// The arc from `start` at `velocity` (m/s) under vertical gravity
  /// `gravityY` (m/s², negative down): the start, then a point every timeStep
  /// until a segment meets `mask` (its last point is the hit) or MaxSamples.
  /// Costs one line cast per point.
  static void ArcPoints(Engine::Vector3 start, Engine::Vector3 velocity, float gravityY, Engine::LayerMask mask,
                        std::vector<Engine::Vector3>& out);
  /// The arc is being drawn.
  bool IsShowing() const { return !throwCoroutine.IsNull(); }

  void VisitFields(Engine::FieldVisitor& v) override { v("lineRenderer", lineRenderer); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnPlayerStartGrenadeThrow();
  void OnPlayerFinishGreandeThrow();
  Engine::Routine UpdateProjectile();

  Engine::RoutineHandle throwCoroutine;
  std::vector<Engine::Vector3> points_;
};

}  // namespace Brakka
