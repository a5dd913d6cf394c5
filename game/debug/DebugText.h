#pragma once
// The debug overlay's readings as text: every enemy with its state, health,
// place and where its navigation is heading; the player's noise; the danger
// zone; the last frame's profile by stage; and the fields of a picked object.
// Headless runs print it (--debug); the window shows the same lines in a panel.
// Builds strings: for switched-on debug output only.
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {
class Node;
class World;
}  // namespace Engine

namespace Brakka::Debug {

/// One line per enemy of the active scene, alive or dead, in scene order:
///   enemy "Soldier 2" EnemyBehaviour state Chase hp 80 at (12.0, 0.0, -3.5) heading (10.2, 0.0, -1.0)
std::vector<std::string> EnemyLines(Engine::World& world);
/// "player noise 5.0 m at (x, y, z)", or "player: none" without one.
std::string PlayerLine();
/// "zone radius 120.0 m at (x, z)" per danger zone of the active scene.
std::vector<std::string> ZoneLines(Engine::World& world);
/// "profile ms: platform 0.02 physics 0.31 ... total 1.20" (zeros while profiling is off).
std::string ProfileLine(const Engine::World& world);
/// "picked "Name"" and a line per component: its type and its fields.
std::vector<std::string> PickedLines(Engine::Node& node);
/// The component's type without its namespaces ("EnemyBehaviour").
std::string TypeNameOf(const std::type_info& type);

/// Everything above (the picked lines only when `picked` is set), one reading
/// per line, headed by "debug: frame N".
std::string Describe(Engine::World& world, Engine::Node* picked);

}  // namespace Brakka::Debug
