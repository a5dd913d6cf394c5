#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

enum class NavPathStatus {
  /// The path reaches the requested end.
  Complete,
  /// The end cannot be reached; the path leads to the reachable point nearest to it.
  Partial,
  /// No path: an end lies off the mesh, or there is no mesh.
  Invalid,
};

/// A path over the navigation mesh as the corners a walker turns at, in world
/// space, from the start to the end (both included). The owner keeps one NavPath
/// and lets each query refill it, so the corner storage is reused.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vector3> corners;

  /// Metres along the corners.
  float Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
  }
};

}  // namespace Engine
