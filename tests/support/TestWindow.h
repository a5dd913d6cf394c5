#pragma once
// A window on the test display, for the tests that draw. The caller keeps the
// window alive longer than any world that draws into it, as the program does.
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/Window.h"
#include "engine/platform/WindowSettings.h"
#include "support/TestDisplay.h"

namespace TestSupport {

/// Opens a `width` x `height` window without vsync (and whatever else `settings`
/// asks) on the test display, keeping its GL driver loaded to the end of the
/// process. Empty, with the reason to skip in `why`, when no display or no window
/// can be had.
inline std::unique_ptr<Engine::Window> OpenTestWindow(int width, int height, std::string& why,
                                                      Engine::WindowSettings settings = {}) {
  if (!TestDisplay::Ensure(why)) return nullptr;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  Engine::WindowOpenResult opened = Engine::Window::Open(settings);
  if (!opened) {
    why = "no window: " + opened.error;
    return nullptr;
  }
  TestDisplay::KeepGlDriverLoaded();
  return std::move(opened.window);
}

}  // namespace TestSupport
