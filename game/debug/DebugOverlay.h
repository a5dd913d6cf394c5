#pragma once
// The developer's overlay over the running game: above each enemy its state
// name, its view cone and its last sight line (green when it saw the player,
// red when something was in the way); where each navigation agent is heading;
// the player's noise radius; the danger zone's rim; the outlines of the box,
// sphere and capsule colliders near the camera; a panel with the last frame's
// profile by stage; and, after a click with the cursor free, the picked
// object's components with their fields (read through their field lists).
//
// Off by default, and then it costs nothing: no node, no behaviour, no module,
// and the world's profiling stays off (its clock reads too). Show() puts it on a
// persistent node of its own, so it stays over scene loads, and switches
// profiling on while it is shown; Hide() removes that node again (the picked
// object is forgotten). Show and hide between frames (the program does, after
// each frame, when F3 was pressed). It only
// reads the game (no sight tests of its own, no random numbers), so a replay
// with the overlay shown reaches the same state as one without.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Overlay2D.h"

namespace Engine {
class Camera;
class Node;
class World;
}  // namespace Engine

namespace Brakka {
class EnemyCore;
}

namespace Brakka::Debug {

class DebugOverlay final : public Engine::Behaviour {
 public:
  /// The key that shows and hides it in the window.
  static constexpr Engine::Key ToggleKey = Engine::Key::F3;
  /// The name of its persistent node.
  static constexpr const char* NodeName = "Debug Overlay";
  /// Colliders farther than this from the camera are not outlined (metres).
  float colliderRange = 60;
  /// View cones are drawn at most this long (metres).
  float coneLength = 12;

  /// Shows it in `world`, making its node the first time.
  static DebugOverlay& Show(Engine::World& world);
  static void Hide(Engine::World& world);
  /// Shows it when hidden, hides it when shown; returns whether it is now shown.
  static bool Toggle(Engine::World& world);
  static bool IsShown(Engine::World& world);
  /// The overlay of `world`, or nullptr while it is hidden.
  static DebugOverlay* Find(Engine::World& world);

  /// The object under a screen point (pixels, bottom-left origin) as seen by the
  /// main camera, any layer, triggers included; it becomes `picked`. nullptr when
  /// nothing is there (`picked` is then cleared).
  Engine::Node* PickAt(Engine::Vector2 screenPoint);
  Engine::Ref<Engine::Node> picked;

  /// How an enemy's state name is written above it: the colour of the state
  /// (one per name), the style, and the world point it stands on (centred).
  static Engine::Color StateColor(const char* stateName);
  static Engine::TextStyle LabelStyle();
  static Engine::Vector3 LabelPoint(const EnemyCore& enemy);

  /// What it shows, as text (see DebugText.h).
  std::string Text();

  void VisitFields(Engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override;

 private:
  void DrawWorld(const Engine::Camera& camera);
  void DrawLabels(const Engine::Camera& camera);
  void DrawPanel();
};

}  // namespace Brakka::Debug
