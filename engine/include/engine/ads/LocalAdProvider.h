#pragma once
// The advertising provider of builds without a network service. It plays fair:
// a "rewarded ad" is a full-screen canvas of its own that counts down real
// seconds and offers its close button only at the end, so the game's flow around
// an ad (waiting, the reward, the way back) runs as it will with a real service.
// It sends nothing anywhere.
//
// Loads answer after loadSeconds of real time. They fail when the provider was
// not initialised or the unit id is empty; shows fail when the unit has no loaded
// ad or another ad is on screen. The canvas lives in the active scene: a scene
// change while it shows ends the ad as skipped.
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Node;
class Text;
}  // namespace Engine

namespace Engine::Ads {

struct LocalAdSettings {
  /// Real seconds from Load to its answer.
  float loadSeconds = 0.5f;
  /// Real seconds the ad runs before it can be closed.
  float adSeconds = 5;
  /// Drawn above every game canvas.
  int sortOrder = 1000;
  /// Corrects values out of range (negative times become 0), logging each.
  void Validate();
};

class LocalAdProvider final : public AdProvider {
 public:
  explicit LocalAdProvider(LocalAdSettings settings = {});
  ~LocalAdProvider() override;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  void Load(const std::string& unitId, LoadCallbacks callbacks) override;
  void Show(const std::string& unitId, ShowCallbacks callbacks) override;
  bool IsShowing() const override { return showing_; }
  void Update(World& world, float realDelta) override;

  /// Real seconds left on the ad on screen (0 once it can be closed, or when none shows).
  float SecondsLeft() const { return showing_ ? remaining_ : 0; }
  /// The root of the ad's canvas while it shows, else nullptr.
  Node* AdCanvas() const;
  /// Closes the ad on screen as the close button does; false (nothing happens)
  /// before its end or when none shows.
  bool Close();
  const LocalAdSettings& Settings() const { return settings_; }

 private:
  struct PendingLoad {
    std::string unitId;
    LoadCallbacks callbacks;
    float due = 0;
    bool fails = false;
    LoadError error = LoadError::Unknown;
    std::string message;
  };
  struct PendingShowFailure {
    std::string unitId;
    ShowCallbacks callbacks;
    ShowError error;
    std::string message;
  };

  void BuildCanvas(World& world);
  void RefreshCountdown();
  void Finish(ShowCompletion completion);

  LocalAdSettings settings_;
  bool initialized_ = false;
  float clock_ = 0;
  std::vector<PendingLoad> loads_;
  std::vector<PendingShowFailure> showFailures_;
  std::vector<std::string> loadedUnits_;

  bool showing_ = false;
  bool startReported_ = false;
  bool canvasBuilt_ = false;
  std::string showingUnit_;
  ShowCallbacks showCallbacks_;
  float remaining_ = 0;
  int shownSeconds_ = -1;
  Ref<Node> canvas_;
  Ref<Text> countdown_;
  Ref<Node> closeButton_;
};

}  // namespace Engine::Ads
