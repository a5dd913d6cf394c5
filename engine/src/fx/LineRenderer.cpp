/*
 * Holds the points of a line and lists itself with the effects system while enabled. Points are
 * stored as given, in world space or in the node's space according to useWorldSpace, and
 * WorldPosition converts them on request. Access by index goes through InRange, so a bad index is
 * reported and not followed.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/fx/EffectsSystem.h"

namespace Engine {

// system_ and warnedRange_ are left out: a copy registers through its own OnEnable and does not
// take over the original's registration.
LineRenderer::LineRenderer(const LineRenderer& o)
    : Component(o), useWorldSpace(o.useWorldSpace), width(o.width), color(o.color), positions_(o.positions_) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::VisitFields(FieldVisitor& v) {
  v("useWorldSpace", useWorldSpace);
  v("width", width);
  v("color", color);
}

// A NaN or infinite width becomes 0.1, a negative one 0.
void LineRenderer::Validate() { width = std::isfinite(width) ? std::max(0.0f, width) : 0.1f; }

void LineRenderer::OnEnable() {
  system_ = &GetWorld().GetModule<EffectsSystem>();
  system_->lines_.push_back(this);
}

void LineRenderer::OnDisable() {
  if (system_) std::erase(system_->lines_, this);
  system_ = nullptr;
}

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

// The error is logged for the first bad index only, so a faulty loop does not flood the log.
bool LineRenderer::InRange(int index) const {
  if (index >= 0 && index < PositionCount()) return true;
  if (!warnedRange_)
    Log::Error("LineRenderer: point " + std::to_string(index) + " of node '" + GetNode().name +
               "' is out of range (the line has " + std::to_string(PositionCount()) +
               " points); call SetPositionCount first.");
  warnedRange_ = true;
  return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (InRange(index)) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return InRange(index) ? positions_[static_cast<size_t>(index)] : Vector3::Zero();
}

// Replaces the whole line, its point count included, so SetPositionCount is not needed first.
void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace ? p : GetNode().TransformPoint(p);
}

}  // namespace Engine
