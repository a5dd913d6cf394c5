#pragma once
// Plays the menu's click, from the start, on every MenuClickSound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Brakka::UI::Menu {

class MenuSoundManager : public Engine::Behaviour {
 public:
  /// A source holding the click clip (real time, so it sounds while the game is frozen).
  Engine::Ref<Engine::AudioSource> clickSource;

  MenuSoundManager() = default;
  MenuSoundManager(const MenuSoundManager& o) : Behaviour(o), clickSource(o.clickSource) {}

  void VisitFields(Engine::FieldVisitor& v) override { v("clickSource", clickSource); }

  void OnMenuClickSound();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Brakka::UI::Menu
