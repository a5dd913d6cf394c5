#pragma once
// The menu's loading screen: on RequestMenuDownloading it shows itself, climbs
// its bar from 0 % to 99 % over about a second of game time, and loads the
// location in the background, letting it replace the menu once the load reaches
// 0.9. The bar never runs ahead of the load: where the load is slower than the
// second, the bar shows the load's own progress. Both wait on game time, so they
// stand still while the game is frozen (no connection).
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/MenuScreen.h"

namespace Engine {
struct SceneLoad;
}

namespace Brakka::UI::Menu {

class Downloading : public MenuScreen {
 public:
  /// 0..100.
  Engine::Ref<Engine::Slider> progressBar;
  Engine::Ref<Engine::Text> progressText;

  Downloading() = default;
  Downloading(const Downloading& o) : MenuScreen(o), progressBar(o.progressBar), progressText(o.progressText) {}

  void VisitFields(Engine::FieldVisitor& v) override {
    MenuScreen::VisitFields(v);
    v("progressBar", progressBar);
    v("progressText", progressText);
  }

  void Subscribe() override;
  void Unsubscribe() override;

  void OnRequestMenuDownloading(int sceneIndex);
  Engine::Routine AnimateProgressBar();
  Engine::Routine LoadScene(int sceneIndex);

  /// The background load, once begun (tests watch it).
  const std::shared_ptr<Engine::SceneLoad>& Load() const { return load_; }

 private:
  std::shared_ptr<Engine::SceneLoad> load_;
};

}  // namespace Brakka::UI::Menu
