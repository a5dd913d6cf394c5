#pragma once
// The persistent application object: turns the platform's scene-loaded, focus
// and pause notices into catalogue events. Created once per process by the
// start-up initialisers (AutoLoader) and never destroyed before the world ends.
#include "engine/core/AppNotices.h"
#include "engine/core/Behaviour.h"

namespace Vessik::Core {

class ApplicationManager : public Engine::Behaviour {
 public:
  /// When true, leaving and regaining the foreground also sets the time scale to
  /// 0 and 1. The game never sets it: it only raises the events.
  bool isNeedToChangeTimeScale = false;

  void VisitFields(Engine::FieldVisitor& v) override { v("isNeedToChangeTimeScale", isNeedToChangeTimeScale); }

  void OnSceneLoaded();
  void OnApplicationFocus(bool hasFocus);
  void OnApplicationPause(bool paused);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int sceneToken_ = 0;
  int noticeToken_ = 0;
};

/// Creates the node "ApplicationManager" with its behaviour.
struct ApplicationManagerLoader {
  static void Initialise();
};

}  // namespace Vessik::Core
