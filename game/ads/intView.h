#pragma once
// Starts the advertising service once, with this game's identifier at the service
// for the device's platform (the iPhone identifier on iPhone-class players, the
// Android one everywhere else). Lives in the menu scene; starting it again in a
// later visit of the menu is harmless.
#include <string>

#include "engine/core/Behaviour.h"

namespace Brakka {

class intView : public Engine::Behaviour {
 public:
  /// Scene data: the identifiers the service gave this game.
  std::string _androidGameId;
  std::string _iOsGameId;
  /// The one chosen at creation.
  std::string _gameId;

  void VisitFields(Engine::FieldVisitor& v) override {
    v("_androidGameId", _androidGameId);
    v("_iOsGameId", _iOsGameId);
  }

 protected:
  void OnCreate() override;
};

}  // namespace Brakka
