/*
 * Passes one frame of real time to the ad provider it owns and notes whether an ad was up during
 * that frame.
 */
#include "engine/ads/Advertising.h"

#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine::Ads {

Advertising::Advertising(World& world) : world_(world), provider_(std::make_unique<LocalAdProvider>()) {}

Advertising::~Advertising() = default;

void Advertising::PlatformEvents() {
  const bool before = provider_->IsShowing();
  provider_->Update(world_, world_.Time().realDelta);
  // An ad that closes inside Update still counts for this frame.
  showedThisFrame_ = before || provider_->IsShowing();
}

void Advertising::SetProvider(std::unique_ptr<AdProvider> provider) {
  if (!provider) {
    Log::Error("Advertising: SetProvider was given no provider; the current one is kept.");
    return;
  }
  provider_ = std::move(provider);
}

}  // namespace Engine::Ads
