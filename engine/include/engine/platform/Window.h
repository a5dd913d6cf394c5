#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, and the pump
// that turns SDL's events into WindowEvents. SDL and GL types stay inside.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/WindowEvent.h"
#include "engine/platform/WindowSettings.h"

namespace Engine {

class Window;

/// What Window::Open gives back: a window, or the reason there is none.
struct WindowOpenResult {
  std::unique_ptr<Window> window;
  /// Why no window opened, in words for the log ("no display: ..."); empty on success.
  std::string error;
  explicit operator bool() const { return window != nullptr; }
};

/// One open window with its GL context, current on the thread that opened it.
/// Whoever opened it owns it (the program, a test, a benchmark); destroying it
/// closes both. The renderer draws into it (Renderer::DrawInto) and the input
/// bridge reads its events (WindowInputBridge::Attach); they keep a plain pointer
/// and let go when it closes, whichever of them and the window goes first.
class Window {
 public:
  using EventCallback = std::function<void(const WindowEvent&)>;
  using CloseListener = std::function<void()>;

  /// Opens a window (settings are validated first). Fails without crashing, with
  /// the reason, when there is no display (neither DISPLAY nor WAYLAND_DISPLAY is
  /// set and SDL_VIDEODRIVER names no driver), when they name no running server
  /// (SDL would fall back to a driver that shows nothing: offscreen, dummy,
  /// evdev; only one named in SDL_VIDEODRIVER is accepted), when SDL's video
  /// cannot start, or when no OpenGL 3.3 core context can be made. The caller
  /// then runs headless.
  static WindowOpenResult Open(WindowSettings settings);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Takes every event SDL has queued since the last call: clears Events(), refills
  /// it and calls the callback (if any) for each event, in order. Call it once per
  /// frame, at the start (the input module's PlatformEvents). No allocation once the
  /// list has grown to a frame's worth of events.
  void PollEvents();
  /// This frame's events, from the last PollEvents.
  const std::vector<WindowEvent>& Events() const { return events_; }
  void SetEventCallback(EventCallback callback) { callback_ = std::move(callback); }
  /// True once a Quit event arrived (stays true).
  bool QuitRequested() const { return quitRequested_; }
  /// How many times PollEvents ran; the renderer pumps for programs that never do.
  uint64_t PollCount() const { return pollCount_; }

  /// The size of the drawing surface in pixels (may exceed the window's size in
  /// points on high-density displays). Updated by PollEvents on Resized.
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  bool HasFocus() const { return focused_; }
  bool IsMinimized() const { return minimized_; }

  /// Cursor lock: hides the cursor and reports raw motion in MouseMove.delta.
  void SetRelativeMouseMode(bool on);
  bool RelativeMouseMode() const { return relativeMouse_; }
  /// Text events for typing (and the on-screen keyboard on phones); on by default.
  void SetTextInput(bool on);
  void SetTitle(const std::string& title);
  /// Turns waiting for the display refresh on or off; false if the system refused.
  bool SetVsync(bool on);

  /// Shows the frame just drawn (swaps the back buffer to the front).
  void SwapBuffers();

  /// Registers a call made once, just before the window closes, while its GL
  /// context is still current: the place to free GL objects and forget the
  /// pointer. Returns the id for RemoveCloseListener, which whoever goes before
  /// the window calls. A listener may remove itself (or another) while it runs.
  int AddCloseListener(CloseListener listener);
  void RemoveCloseListener(int id);

  const WindowSettings& Settings() const { return settings_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe": for the log.
  const std::string& GlDescription() const { return glDescription_; }

 private:
  Window() = default;
  void Translate(const void* sdlEvent);
  void RefreshDrawableSize();
  void Push(const WindowEvent& e);

  WindowSettings settings_;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  std::vector<WindowEvent> events_;
  EventCallback callback_;
  std::vector<std::pair<int, CloseListener>> closeListeners_;
  int nextListenerId_ = 1;
  std::string glDescription_;
  uint64_t pollCount_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool quitRequested_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool relativeMouse_ = false;
};

}  // namespace Engine
