/*
 * Turns the current state of a world into lines of text. Describe is the entry point: it calls the
 * line builders in a fixed order and joins what they return, indented under a frame heading. The
 * builders read live objects on each call and keep nothing between calls. Numbers go through one
 * small printf-style helper, while names and field dumps are joined as strings.
 */
#include "game/debug/DebugText.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyCore.h"
#include "game/framework/FieldDump.h"
#include "game/match/ZoneManager.h"
#include "game/player/PlayerBehaviour.h"

namespace Brakka::Debug {

namespace {

// Formats into a 256-byte buffer, so longer results are cut at 255 characters. Names and field
// dumps therefore bypass it and are appended as std::string.
std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string Place(Engine::Vector3 p) { return Format("(%.1f, %.1f, %.1f)", p.x, p.y, p.z); }

}  // namespace

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If demangling fails,
  // the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keeps what follows the last "::", so "Brakka::EnemyBehaviour" becomes "EnemyBehaviour".
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

std::vector<std::string> EnemyLines(Engine::World& world) {
  std::vector<std::string> lines;
  for (EnemyCore* enemy : world.ActiveScene().FindComponents<EnemyCore>()) {
    const Engine::Node& node = enemy->GetNode();
    // Health is rounded to a whole number for display, so a living enemy with 0.4 hp reads "hp 0".
    std::string line = "enemy \"" + node.name + "\" " + enemy->KindName() + " state " + enemy->CurrentStateName() +
                       Format(" hp %.0f at ", enemy->hp) + Place(node.Position());
    // The heading is added only for an agent that has a path; an enemy without either still gets
    // its line.
    if (const Engine::NavAgent* agent = enemy->navmeshAgent.Get(); agent && agent->HasPath())
      line += " heading " + Place(agent->SteeringTarget());
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string PlayerLine() {
  const PlayerBehaviour* player = PlayerBehaviour::instance;
  if (!player) return "player: none";
  return Format("player noise %.1f m at ", player->Noise()) + Place(player->GetNode().Position());
}

std::vector<std::string> ZoneLines(Engine::World& world) {
  std::vector<std::string> lines;
  for (ZoneManager* zone : world.ActiveScene().FindComponents<ZoneManager>()) {
    const Engine::Node& node = zone->GetNode();
    // The zone's capsule has radius 0.5 in a node scaled by the zone's diameter.
    const Engine::Vector3 p = node.Position();
    // Half the node's world scale along x is the radius: a scale of 240 prints 120.0 m.
    lines.push_back(Format("zone radius %.1f m at (%.1f, %.1f)%s", node.LossyScale().x * 0.5f, p.x, p.z,
                           zone->ZoneType ? ", player outside" : ""));
  }
  return lines;
}

std::string ProfileLine(const Engine::World& world) {
  const Engine::FrameProfile& p = world.LastFrameProfile();
  return Format(
      "profile ms: platform %.2f physics %.2f gameplay %.2f simulate %.2f tweens %.2f render %.2f "
      "end %.2f total %.2f",
      p.platform * 1e3, p.physics * 1e3, p.gameplay * 1e3, p.simulate * 1e3, p.tweens * 1e3, p.render * 1e3,
      p.endOfFrame * 1e3, p.total * 1e3);
}

std::vector<std::string> PickedLines(Engine::Node& node) {
  std::vector<std::string> lines{"picked \"" + node.name + "\" at " + Place(node.Position())};
  for (const auto& component : node.Components()) {
    Engine::Component& c = *component;
    std::string fields = Vessik::Core::FieldDump(c);
    // c is a reference to the base type, so typeid gives the component's actual class.
    lines.push_back("  " + TypeNameOf(typeid(c)) + (fields.empty() ? std::string() : ": " + fields));
  }
  return lines;
}

std::string Describe(Engine::World& world, Engine::Node* picked) {
  std::string text = "debug: frame " + std::to_string(world.Time().frameCount) + "\n";
  // Indents each line by two spaces; component lines already carry two of their own, so they end
  // up four deep.
  const auto add = [&](const std::string& line) { text += "  " + line + "\n"; };
  for (const std::string& line : EnemyLines(world)) add(line);
  add(PlayerLine());
  for (const std::string& line : ZoneLines(world)) add(line);
  add(ProfileLine(world));
  if (picked)
    for (const std::string& line : PickedLines(*picked)) add(line);
  return text;
}

}  // namespace Brakka::Debug
