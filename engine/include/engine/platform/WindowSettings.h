#pragma once
#include <string>

namespace Engine {

/// How the game window opens. Sizes are in screen points (SDL's window units);
/// on high-density displays the drawable, in pixels, may be larger (see
/// Window::DrawableWidth).
struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Brakka";
  /// Waits for the display's refresh on each swap; off for benchmarks.
  bool vsync = true;
  bool resizable = true;
  bool fullscreen = false;
  /// Multisampling for smooth edges: 0 (off), 2, 4 or 8. When the system refuses
  /// the samples, or its OpenGL is a software rasterizer (which would shade every
  /// sample on the CPU), the window opens without them.
  int msaaSamples = 4;

  /// Corrects out-of-range values and logs each correction with the fix:
  /// sizes to 64..16384, msaaSamples to 0/2/4/8, an empty title to "Brakka".
  void Validate();
};

}  // namespace Engine
