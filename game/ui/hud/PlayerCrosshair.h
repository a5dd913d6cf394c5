#pragma once
// The crosshair at the screen centre: the peaceful one, or the enemy one while the
// point under it belongs to a soldier or a zombie (alive or dead). Hidden while
// the player sprints (unless showCrosshairWhileRunning), is unarmed, throws a
// grenade, drives, or looks through a first-person scope.
//
// What lies under the crosshair changes every frame without any event, so this
// element reads the player it took before its first frame once per frame.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/HudIndicator.h"

namespace Brakka {
class PlayerBehaviour;
}

namespace Brakka::UI {

class PlayerCrosshair : public HudIndicator {
 public:
  /// Shown and hidden with their nodes (their children, the strokes, go along).
  Engine::Ref<Engine::Image> peacefulCrosshair;
  Engine::Ref<Engine::Image> enemyCrosshair;
  bool showCrosshairWhileRunning = true;

  PlayerCrosshair() = default;
  PlayerCrosshair(const PlayerCrosshair& o) = default;

  void VisitFields(Engine::FieldVisitor& v) override;

  /// Which image the player's state calls for; both false hides both.
  struct Look {
    bool peaceful = false;
    bool enemy = false;
  };
  static Look LookFor(const PlayerBehaviour& player, bool showWhileRunning);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Engine::Ref<PlayerBehaviour> _player;
};

}  // namespace Brakka::UI
