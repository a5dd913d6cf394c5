#include "engine/nav/NavMeshSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::string Num(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Clamps `value` into [lo, hi]; logs and reports false when it had to.
bool Keep(float& value, float lo, float hi, const char* name) {
  if (value >= lo && value <= hi) return true;  // also false for NaN
  const float fixed = (std::isnan(value) || value < lo) ? lo : hi;
  Log::Warning(std::string("NavMeshSettings: ") + name + " " + Num(value) + " is out of range [" + Num(lo) +
               ", " + Num(hi) + "]; using " + Num(fixed) + ".");
  value = fixed;
  return false;
}

bool Keep(int& value, int lo, int hi, const char* name) {
  if (value >= lo && value <= hi) return true;
  const int fixed = value < lo ? lo : hi;
  Log::Warning(std::string("NavMeshSettings: ") + name + " " + std::to_string(value) + " is out of range [" +
               std::to_string(lo) + ", " + std::to_string(hi) + "]; using " + std::to_string(fixed) + ".");
  value = fixed;
  return false;
}

}  // namespace

bool NavMeshSettings::Validate() {
  bool ok = true;
  // Recast works in whole cells: the cell sizes bound everything measured in them.
  ok &= Keep(cellSize, 0.01f, 10.0f, "cellSize");
  ok &= Keep(cellHeight, 0.01f, 10.0f, "cellHeight");
  ok &= Keep(agentRadius, 0.0f, cellSize * 250.0f, "agentRadius");
  // Headroom below three cells is not a usable walker for Recast.
  ok &= Keep(agentHeight, cellHeight * 3.0f, 1000.0f, "agentHeight");
  ok &= Keep(maxClimb, 0.0f, agentHeight, "maxClimb");
  ok &= Keep(maxSlope, 0.0f, 89.9f, "maxSlope");
  ok &= Keep(boundsPadding, 0.0f, 1000.0f, "boundsPadding");
  ok &= Keep(tileSize, 16, 1024, "tileSize");
  ok &= Keep(minRegionArea, 0.0f, 1e6f, "minRegionArea");
  ok &= Keep(snapHorizontal, 0.0f, 1000.0f, "snapHorizontal");
  ok &= Keep(snapVertical, 0.0f, 1000.0f, "snapVertical");
  ok &= Keep(maxAgents, 1, 4096, "maxAgents");
  ok &= Keep(loadTilesPerFrame, 1, 1 << 20, "loadTilesPerFrame");
  return ok;
}

}  // namespace Engine
