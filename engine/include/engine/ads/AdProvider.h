#pragma once
// The advertising service as the game sees it: initialise once, load an ad unit,
// show it, and hear back through callbacks. A provider is what actually serves
// the ads; the engine ships a local one (LocalAdProvider) and a platform's own
// service plugs in behind the same interface.
//
// Callbacks arrive on the main thread, never from inside Load or Show: a provider
// keeps them until its Update (the frame's platform-events stage), as a network
// service would answer later. Whoever passes a callback that points at a scene
// object must guard it with a weak handle: the object may be gone by then.
#include <functional>
#include <string>

namespace Engine {
class Scene;
class World;
}  // namespace Engine

namespace Engine::Ads {

enum class LoadError { Unknown, Initialization, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError { NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, Internal };
/// How a shown ad ended: watched to its end, closed early, or nobody knows.
enum class ShowCompletion { Completed, Skipped, Unknown };

/// "NO_FILL", "NOT_READY", ...: the names the log lines print.
const char* ErrorName(LoadError e);
const char* ErrorName(ShowError e);
const char* CompletionName(ShowCompletion c);

struct LoadCallbacks {
  std::function<void(const std::string& unitId)> loaded;
  std::function<void(const std::string& unitId, LoadError error, const std::string& message)> failed;
};

struct ShowCallbacks {
  std::function<void(const std::string& unitId)> started;
  std::function<void(const std::string& unitId)> clicked;
  std::function<void(const std::string& unitId, ShowCompletion state)> completed;
  std::function<void(const std::string& unitId, ShowError error, const std::string& message)> failed;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  /// Once per run, with the game's identifier at the service; test mode asks for
  /// test ads where the service has them.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  /// Asks for one ad of `unitId`; exactly one of the callbacks follows.
  virtual void Load(const std::string& unitId, LoadCallbacks callbacks) = 0;
  /// Shows the loaded ad of `unitId` (a load is used up by one show); `started`
  /// then `completed`, or `failed`, follow.
  virtual void Show(const std::string& unitId, ShowCallbacks callbacks) = 0;
  /// Whether an ad is on screen now.
  virtual bool IsShowing() const = 0;
  /// Once per frame, in the platform-events stage, with the frame's real seconds:
  /// deliver due callbacks, run the ad on screen.
  virtual void Update(World& world, float realDelta) = 0;
};

/// True on an iPhone-class player: the services keep one game and unit
/// identifier per platform, and every other device takes the Android one.
bool RunningOnIPhone();

}  // namespace Engine::Ads
