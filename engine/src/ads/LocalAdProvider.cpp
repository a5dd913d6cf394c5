/*
 * Imitates an ad service with a placeholder canvas and a clock that moves only in Update. Load and
 * Show just queue work or set state; Update later delivers the answers, builds the canvas, runs
 * the countdown and polls the closing keys. A show needs Initialize, then a load that Update has
 * completed, and it uses that load up. The button and the keys both go through Close to Finish,
 * which resets the state before it reports completion.
 */
#include "engine/ads/LocalAdProvider.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Ads {

namespace {

constexpr int kUILayer = 5;

Node& Widget(Scene& scene, const char* name, Node& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
             Vector2 size) {
  Node& n = scene.CreateNode(name, &parent);
  n.layer = kUILayer;
  n.AddComponent<RectTransform>([&](RectTransform& t) {
    t.SetAnchors(anchorMin, anchorMax);
    t.anchoredPosition = position;
    t.sizeDelta = size;
  });
  return n;
}

Text& Label(Node& n, const std::string& text, float size, const char* font, Color color) {
  return n.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.font = font;
    t.color = color;
  });
}

}  // namespace

// Zero stays legal: a load is then due at the next Update, and an ad can be closed as soon as its
// canvas is built.
void LocalAdSettings::Validate() {
  if (loadSeconds < 0) {
    Log::Error("LocalAdProvider: loadSeconds must not be negative; it is set to 0.");
    loadSeconds = 0;
  }
  if (adSeconds < 0) {
    Log::Error("LocalAdProvider: adSeconds must not be negative; it is set to 0.");
    adSeconds = 0;
  }
}

LocalAdProvider::LocalAdProvider(LocalAdSettings settings) : settings_(settings) { settings_.Validate(); }

LocalAdProvider::~LocalAdProvider() {
  // The close button calls back into this provider: a canvas that outlives it
  // (the provider was replaced mid-show) must not.
  if (Node* close = closeButton_.Get())
    if (Button* b = close->GetComponent<Button>()) b->onClick.Clear();
}

void LocalAdProvider::Initialize(const std::string& gameId, bool testMode) {
  initialized_ = true;
  Log::Info("LocalAdProvider: ready for game '" + gameId + "'" + (testMode ? " in test mode" : "") +
            "; ads are local placeholders, nothing goes over the network.");
}

// The answer comes from Update, not from this call, and a refused request waits as long as a good
// one. With clock_ at 10 and loadSeconds 1.5 it is due at 11.5.
void LocalAdProvider::Load(const std::string& unitId, LoadCallbacks callbacks) {
  PendingLoad load;
  load.unitId = unitId;
  load.callbacks = std::move(callbacks);
  load.due = clock_ + settings_.loadSeconds;
  if (!initialized_) {
    load.fails = true;
    load.error = LoadError::Initialization;
    load.message = "the advertising service is not initialised: call Initialize with the game id first";
  } else if (unitId.empty()) {
    load.fails = true;
    load.error = LoadError::InvalidArgument;
    load.message = "the ad unit id is empty: give the unit id set up for this game";
  }
  loads_.push_back(std::move(load));
}

void LocalAdProvider::Show(const std::string& unitId, ShowCallbacks callbacks) {
  // Moves the callbacks away, so every use has to return at once; the success path below moves
  // them itself.
  auto fail = [&](ShowError e, std::string message) {
    showFailures_.push_back({unitId, std::move(callbacks), e, std::move(message)});
  };
  if (!initialized_) return fail(ShowError::NotInitialized, "the advertising service is not initialised");
  if (showing_) return fail(ShowError::AlreadyShowing, "another ad is on screen: wait for its completion report");
  auto loaded = std::find(loadedUnits_.begin(), loadedUnits_.end(), unitId);
  if (loaded == loadedUnits_.end())
    return fail(ShowError::NotReady, "no ad of this unit is loaded: load it and wait for the load report");
  // One load pays for one show: the unit has to be loaded again before the next.
  loadedUnits_.erase(loaded);
  showing_ = true;
  startReported_ = false;
  canvasBuilt_ = false;
  showingUnit_ = unitId;
  showCallbacks_ = std::move(callbacks);
  remaining_ = settings_.adSeconds;
  // No real countdown value is -1, so the first RefreshCountdown is sure to write the text.
  shownSeconds_ = -1;
}

// Between Show and the Update that builds the canvas this is still null, although an ad counts as
// showing.
Node* LocalAdProvider::AdCanvas() const { return showing_ ? canvas_.Get() : nullptr; }

// Load reports go first, then refused shows, then the ad itself, so a Show made inside a loaded
// callback gets its canvas in the same Update.
void LocalAdProvider::Update(World& world, float realDelta) {
  clock_ += realDelta;

  // Answers are taken out of the lists before they are called: a callback may
  // load or show again.
  for (size_t i = 0; i < loads_.size();) {
    if (loads_[i].due > clock_) {
      ++i;
      continue;
    }
    PendingLoad load = std::move(loads_[i]);
    // Erasing moves the next load to index i, which is why i is not advanced after a delivery.
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    if (load.fails) {
      if (load.callbacks.failed) load.callbacks.failed(load.unitId, load.error, load.message);
      continue;
    }
    // A unit loaded twice is listed once: both requests are reported, but they allow a single
    // show.
    if (std::find(loadedUnits_.begin(), loadedUnits_.end(), load.unitId) == loadedUnits_.end())
      loadedUnits_.push_back(load.unitId);
    if (load.callbacks.loaded) load.callbacks.loaded(load.unitId);
  }
  std::vector<PendingShowFailure> failures;
  // Swapped out whole, so a Show refused inside one of these callbacks waits for the next Update.
  failures.swap(showFailures_);
  for (auto& f : failures)
    if (f.callbacks.failed) f.callbacks.failed(f.unitId, f.error, f.message);

  if (!showing_) return;
  // The frame that builds the canvas takes nothing off remaining_: an ad of 5 s at 0.1 s a frame
  // stands at 4.9 after its second frame.
  if (!canvasBuilt_) {
    BuildCanvas(world);
    canvasBuilt_ = true;
  } else if (!canvas_) {
    Finish(ShowCompletion::Skipped);  // its scene went away under it
    return;
  } else {
    remaining_ = std::max(0.0f, remaining_ - realDelta);
  }
  if (!startReported_) {
    startReported_ = true;
    if (showCallbacks_.started) showCallbacks_.started(showingUnit_);
    // The started callback may already have ended the ad, for instance through Close when
    // adSeconds is 0.
    if (!showing_) return;
  }
  RefreshCountdown();
  if (remaining_ <= 0) {
    const InputSystem* input = world.FindModule<InputSystem>();
    if (input && (input->KeyPressed(Key::Return) || input->KeyPressed(Key::KeypadEnter) ||
                  input->KeyPressed(Key::Escape) || input->KeyPressed(Key::Space)))
      Close();
  }
}

bool LocalAdProvider::Close() {
  // With adSeconds 0 there is no time left from the start, so canvasBuilt_ alone stops a Close
  // made before the ad was on screen.
  if (!showing_ || remaining_ > 0 || !canvasBuilt_) return false;
  Finish(ShowCompletion::Completed);
  return true;
}

void LocalAdProvider::Finish(ShowCompletion completion) {
  if (Node* n = canvas_.Get()) n->Remove();
  canvas_ = {};
  countdown_ = {};
  closeButton_ = {};
  showing_ = false;
  // Moved to locals because the completed callback may call Show: that call must find showing_
  // false, and its new callbacks and unit must not be overwritten here.
  ShowCallbacks callbacks = std::move(showCallbacks_);
  showCallbacks_ = {};
  const std::string unit = std::move(showingUnit_);
  showingUnit_.clear();
  if (callbacks.completed) callbacks.completed(unit, completion);
}

void LocalAdProvider::RefreshCountdown() {
  // Rounded up, so 2.1 s left reads as 3, and 0 appears only when remaining_ is 0, the moment
  // Close begins to accept.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Text* t = countdown_.Get())
    t->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
  if (Node* b = closeButton_.Get()) b->SetActive(seconds <= 0);
}

void LocalAdProvider::BuildCanvas(World& world) {
  Scene& scene = world.ActiveScene();
  Node& root = scene.CreateNode("Advertisement");
  root.layer = kUILayer;
  root.AddComponent<Canvas>([&](Canvas& c) {
    c.sortOrder = settings_.sortOrder;
    c.referenceResolution = {1280, 720};
    c.matchWidthOrHeight = 1;
  });
  // The backdrop catches every touch, so nothing of the game below can be pressed.
  Node& back = Widget(scene, "Backdrop", root, {0, 0}, {1, 1}, {}, {});
  back.AddComponent<Image>([](Image& i) { i.color = {0.05f, 0.06f, 0.09f, 1}; });

  Node& card = Widget(scene, "Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 420});
  card.AddComponent<Image>([](Image& i) {
    i.sprite = Sprite::RoundedBox(24);
    i.color = {0.16f, 0.2f, 0.3f, 1};
    i.raycastTarget = false;
  });
  Label(Widget(scene, "Kind", card, {0, 1}, {1, 1}, {0, -50}, {-40, 50}), "ADVERTISEMENT", 30, "DejaVuSans-Bold",
        {0.95f, 0.78f, 0.25f, 1});
  Label(Widget(scene, "Pitch", card, {0, 0.5f}, {1, 0.5f}, {0, 30}, {-80, 120}),
        "This space belongs to a sponsor.\nWatch to the end to earn your reward.", 28, "DejaVuSans",
        {0.92f, 0.94f, 0.97f, 1});
  countdown_ = Label(Widget(scene, "Countdown", card, {0, 0}, {1, 0}, {0, 70}, {-40, 50}), "", 32,
                     "DejaVuSans-Bold", {1, 1, 1, 1});

  Node& close = Widget(scene, "Close", root, {0.5f, 0}, {0.5f, 0}, {0, 80}, {300, 84});
  close.AddComponent<Image>([](Image& i) {
    i.sprite = Sprite::RoundedBox(20);
    i.color = {0.2f, 0.7f, 0.35f, 1};
  });
  // The handler holds a plain `this`, and the destructor reaches it only through closeButton_, so
  // that reference has to be set while the button exists.
  close.AddComponent<Button>([this](Button& b) { b.onClick.Add([this] { Close(); }); });
  Label(Widget(scene, "Label", close, {0, 0}, {1, 1}, {}, {}), "CLOSE", 32, "DejaVuSans-Bold", {1, 1, 1, 1});
  closeButton_ = &close;
  canvas_ = &root;
  // Hidden until RefreshCountdown reaches 0; an ad of no length shows it from the first frame.
  close.SetActive(remaining_ <= 0);
}

}  // namespace Engine::Ads
