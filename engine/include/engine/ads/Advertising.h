#pragma once
// The world's advertising service: the module that owns the provider and gives it
// its frame. Found with world.GetModule<Engine::Ads::Advertising>(); it starts
// with the local provider, and SetProvider swaps in another (a platform's real
// service, or a test's scripted one).
#include <memory>

#include "engine/ads/AdProvider.h"
#include "engine/core/Module.h"

namespace Engine::Ads {

class Advertising final : public Module {
 public:
  explicit Advertising(World& world);
  ~Advertising() override;
  /// After input and the UI: a click that closes an ad is seen the same frame.
  int Order() const override { return -50; }
  void PlatformEvents() override;

  /// Replaces the provider; callbacks the old one still held are dropped with it.
  void SetProvider(std::unique_ptr<AdProvider> provider);
  AdProvider& Provider() { return *provider_; }
  /// An ad was on screen at some moment of this frame (also when it closed at this
  /// frame's start): the key that closed it must not act on the game beneath too.
  bool ShowedThisFrame() const { return showedThisFrame_; }

  void Initialize(const std::string& gameId, bool testMode) { provider_->Initialize(gameId, testMode); }
  void Load(const std::string& unitId, LoadCallbacks callbacks) { provider_->Load(unitId, std::move(callbacks)); }
  void Show(const std::string& unitId, ShowCallbacks callbacks) { provider_->Show(unitId, std::move(callbacks)); }

 private:
  World& world_;
  std::unique_ptr<AdProvider> provider_;
  bool showedThisFrame_ = false;
};

}  // namespace Engine::Ads
