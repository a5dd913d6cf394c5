#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

class EffectsSystem;

/// A polyline for a renderer to draw (the grenade's predicted arc): points,
/// width and colour. Data only; setting points reuses the list's memory, so
/// refilling it every frame allocates nothing once it has grown.
class LineRenderer final : public Component {
 public:
  /// Points are world positions; otherwise they are in the node's local space.
  bool useWorldSpace = true;
  /// Metres.
  float width = 0.1f;
  Color color;

  LineRenderer() = default;
  LineRenderer(const LineRenderer& o);
  ~LineRenderer() override;

  /// Resizes the list; new points are at the origin.
  void SetPositionCount(int count);
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  /// Out-of-range indices log an error (once per line) and change nothing.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  /// Replaces every point.
  void SetPositions(std::span<const Vector3> positions);
  std::span<const Vector3> Positions() const { return positions_; }
  /// A point in world space, whichever space the points are kept in.
  Vector3 WorldPosition(int index) const;

  void VisitFields(FieldVisitor& v) override;
  void Validate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool InRange(int index) const;
  std::vector<Vector3> positions_;
  EffectsSystem* system_ = nullptr;
  mutable bool warnedRange_ = false;
};

}  // namespace Engine
