#pragma once
// A game controller that exists only inside SDL (its virtual joystick driver, SDL
// 2.0.14 and later): tests plug it in, move its sticks and triggers, press its
// buttons and pull it out again, with no hardware on the machine. SDL's game
// controller subsystem must be running (GamepadSystem::Start) while one lives.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace TestSupport {

class VirtualPad {
 public:
  /// Plugs a pad in; GamepadSystem sees it at the next frame.
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ < 0) ADD_FAILURE() << "SDL would not attach a virtual pad: " << SDL_GetError();
    id_ = SDL_JoystickGetDeviceInstanceID(index_);
    stick_ = SDL_JoystickOpen(index_);
    if (!stick_) ADD_FAILURE() << "SDL would not open the virtual pad: " << SDL_GetError();
    // A virtual axis starts in the middle of its range, which for a trigger is half pulled.
    LeftTrigger(0);
    RightTrigger(0);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  /// -1..1, up and right positive (SDL's own y points down).
  void LeftStick(float x, float y) { Axes(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, x, y); }
  void RightStick(float x, float y) { Axes(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, x, y); }
  /// 0..1. A trigger spans the axis's whole range, rest at its low end.
  void LeftTrigger(float v) { Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, v * 2 - 1); }
  void RightTrigger(float v) { Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v * 2 - 1); }
  void Button(SDL_GameControllerButton b, bool down) {
    if (stick_) SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
  }
  /// Pulls the cable: the device is gone for SDL at once.
  void Unplug() {
    if (!stick_) return;
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    // Its index may have moved if another pad left before it.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

 private:
  void Axis(SDL_GameControllerAxis a, float v) {
    if (stick_) SDL_JoystickSetVirtualAxis(stick_, a, static_cast<Sint16>(v < 0 ? v * 32768.0f : v * 32767.0f));
  }
  void Axes(SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, float x, float y) {
    Axis(ax, x);
    Axis(ay, -y);
  }

  int index_ = -1;
  SDL_JoystickID id_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

}  // namespace TestSupport
