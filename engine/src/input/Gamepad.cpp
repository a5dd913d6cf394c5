/*
 * Reads one game controller through SDL and turns it into button flags and axis values for each
 * frame. After Start, every PlatformEvents call clears the last frame's edges, updates SDL, drops
 * a controller that has gone, looks for another if none is open and reads its state. Axes are
 * stored without a dead zone; ShapeStick and ShapeTrigger are separate functions that apply one.
 * Stop closes the controller before it leaves SDL.
 */
#include "engine/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {

SDL_GameController* Pad(void* p) { return static_cast<SDL_GameController*>(p); }

// In GamepadButton's order.
constexpr std::array<SDL_GameControllerButton, static_cast<size_t>(GamepadButton::Count)> kSdlButtons = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,   SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// -32768 / 32767 falls just below -1, hence the clamp.
float Normalised(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// The dead zone is round: it works on the stick's length and keeps its direction. What lies beyond
// it is stretched back over 0 to 1, so there is no jump at the edge. For raw (0.6, 0), dead zone
// 0.2 and exponent 2, travel is 0.4 / 0.8 = 0.5 and the result (0.25, 0).
Vector2 ShapeStick(Vector2 raw, float deadZone, float exponent) {
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // The upper bound keeps 1 - deadZone above zero; the lower one makes a zero length return before
  // the division by it.
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  if (!(length > deadZone)) return {};  // NaN reads as centred too
  const float travel = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
  const float shaped = std::pow(travel, std::max(exponent, 0.1f));
  return {raw.x / length * shaped, raw.y / length * shaped};
}

// The same stretch on one axis, without the curve: raw 0.6 with dead zone 0.2 gives 0.5.
float ShapeTrigger(float raw, float deadZone) {
  deadZone = std::clamp(deadZone, 0.0f, 0.95f);
  if (!(raw > deadZone)) return 0;
  return std::min((raw - deadZone) / (1.0f - deadZone), 1.0f);
}

GamepadSystem::GamepadSystem(World&) {}

GamepadSystem::~GamepadSystem() { Stop(); }

bool GamepadSystem::Start() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("GamepadSystem: SDL's game controller support did not start (") + SDL_GetError() +
               "); playing on without a gamepad.");
    // started_ stays false, so PlatformEvents stops before it touches SDL, and a later Start may
    // try again.
    return false;
  }
  // We read the devices each frame ourselves; queued events would only pile up
  // when no window drains the queue.
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
  started_ = true;
  return true;
}

void GamepadSystem::Stop() {
  if (!started_) return;
  // Passing false means no disconnect is logged or reported. The controller has to be closed while
  // its subsystem is still up.
  Close(false);
  refused_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

float GamepadSystem::Axis(GamepadAxis axis) const {
  const auto i = static_cast<size_t>(axis);
  return i < kAxes ? axes_[i] : 0.0f;
}

void GamepadSystem::PlatformEvents() {
  connectedNow_ = disconnectedNow_ = false;
  // Pressed and released last one frame; held is kept, as ReadState compares against it.
  for (uint8_t& b : buttons_) b &= kHeld;
  if (!started_) return;
  SDL_GameControllerUpdate();
  if (controller_ && !SDL_GameControllerGetAttached(Pad(controller_))) Close(true);
  // A second controller can take over in the same call that lost the first, and then both
  // connectedNow_ and disconnectedNow_ are set.
  if (!controller_) TryOpen();
  if (controller_) ReadState();
}

void GamepadSystem::Close(bool unplugged) {
  if (!controller_) return;
  SDL_GameControllerClose(Pad(controller_));
  controller_ = nullptr;
  instance_ = -1;
  if (unplugged) Log::Info("GamepadSystem: \"" + name_ + "\" disconnected");
  name_.clear();
  // What was held lets go, so a fire or a throw held when the cable came out ends.
  for (uint8_t& b : buttons_)
    if (b & kHeld) b = kReleased;
  // Without this the last stick position would persist with nothing left to update it.
  axes_.fill(0);
  disconnectedNow_ = unplugged;
}

void GamepadSystem::TryOpen() {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    // Refusals go by instance id, not by index: indices shift as devices come and go, and a device
    // plugged in again gets a new id and another try.
    if (std::find(refused_.begin(), refused_.end(), id) != refused_.end()) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) {
      Log::Warning(std::string("GamepadSystem: a controller would not open (") + SDL_GetError() + "); skipping it.");
      refused_.push_back(id);
      continue;
    }
    controller_ = pad;
    instance_ = id;
    const char* name = SDL_GameControllerName(pad);
    name_ = name ? name : "Gamepad";
    connectedNow_ = true;
    // A controller just opened reads zero until SDL has updated it once.
    SDL_GameControllerUpdate();
    Log::Info("GamepadSystem: \"" + name_ + "\" connected");
    return;
  }
}

void GamepadSystem::ReadState() {
  SDL_GameController* pad = Pad(controller_);
  for (size_t i = 0; i < kButtons; ++i) {
    const bool down = SDL_GameControllerGetButton(pad, kSdlButtons[i]) != 0;
    const bool was = (buttons_[i] & kHeld) != 0;
    // Edge bits already set are kept, so a release set by Close in this same frame survives the
    // read of a new controller.
    uint8_t f = buttons_[i] & static_cast<uint8_t>(~kHeld);
    if (down) f |= kHeld;
    if (down && !was) f |= kPressed;
    if (!down && was) f |= kReleased;
    buttons_[i] = f;
  }
  axes_[0] = Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  // SDL counts stick Y downwards; the sign is turned so that up is positive.
  axes_[1] = -Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  axes_[2] = Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
  axes_[3] = -Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  axes_[4] = std::max(0.0f, Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  axes_[5] = std::max(0.0f, Normalised(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
}

}  // namespace Engine
