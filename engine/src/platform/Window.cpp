#include "engine/platform/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL would otherwise fall back to an invisible offscreen surface (or take over the
// console) when no display server runs; a desktop game should say so instead.
// Naming a driver in SDL_VIDEODRIVER (offscreen for screenshots on a server) wins.
bool NoDisplay(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) {
    why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return true;
  }
#endif
  (void)why;
  return false;
}

// The drivers SDL may settle on when no display answers: nothing they draw is
// ever seen (or they read the console's keyboard only).
bool DrawsNowhere(const char* driver) {
  if (!driver) return true;
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, name) == 0) return true;
  return false;
}

// DISPLAY may name a server that is not running (or WAYLAND_DISPLAY a dead
// socket): SDL then quietly picks an invisible driver and the game would run
// forever unseen. Only a driver the user asked for by name is taken as meant.
bool NoDisplayAfterAll(std::string& why) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (EnvSet("SDL_VIDEODRIVER") || !DrawsNowhere(driver)) return false;
  std::string named;
  if (EnvSet("WAYLAND_DISPLAY")) named += std::string("WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY");
  if (EnvSet("DISPLAY")) named += (named.empty() ? "" : ", ") + std::string("DISPLAY=") + std::getenv("DISPLAY");
  why = "no display: " + (named.empty() ? std::string("none is set") : named + " answers no display server") +
        ", and SDL opened only its '" + (driver ? driver : "?") + "' video driver, which shows nothing";
  return true;
}

// The GL driver (Mesa's *_dri.so) is unloaded when the last window closes, and
// takes with it the globals that still point at its one-off set-up blocks: a
// leak checker then reports those blocks, from an unknown module, as lost.
// Keeping it loaded until the process ends costs nothing and keeps them reachable.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// The current context draws on the CPU (Mesa's software rasterizers).
bool SoftwareRasterizer() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string_view name(renderer);
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (name.find(soft) != std::string_view::npos) return true;
  return false;
}

void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

void ShutDownVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL frees its globals too (keeps leak checkers quiet).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void CopyText(char (&out)[32], const char* in) {
  const size_t n = strnlen(in, sizeof(out) - 1);
  std::memcpy(out, in, n);
  out[n] = '\0';
}

}  // namespace

WindowOpenResult Window::Open(WindowSettings settings) {
  settings.Validate();
  WindowOpenResult result;
  if (NoDisplay(result.error)) return result;

  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    result.error = std::string("SDL could not start its video: ") + SDL_GetError();
    return result;
  }
  if (NoDisplayAfterAll(result.error)) {
    ShutDownVideo();
    return result;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Multisampling is a wish: without it the game still runs, with harder edges.
  for (int samples : {settings.msaaSamples, 0}) {
    SetContextAttributes(samples);
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (window) context = SDL_GL_CreateContext(window);
    if (context && samples > 0 && SoftwareRasterizer()) {
      // A software driver shades every sample on the CPU: multisampling there costs
      // more than half the frame rate, so it goes without.
      SDL_GL_DeleteContext(context);
      context = nullptr;
    } else if (context) {
      settings.msaaSamples = samples;
      break;
    }
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (samples == 0) break;
  }
  if (!window || !context) {
    result.error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    ShutDownVideo();
    return result;
  }
  if (epoxy_gl_version() < 33) {
    result.error = "no OpenGL 3.3 core context: the system offers only OpenGL " +
                   std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    ShutDownVideo();
    return result;
  }

  KeepGlDriverLoaded();

  std::unique_ptr<Window> w(new Window());
  w->settings_ = settings;
  w->window_ = window;
  w->context_ = context;
  w->events_.reserve(64);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->glDescription_ = std::string("OpenGL ") + (version ? version : "?") + " / " + (renderer ? renderer : "?");
  w->SetVsync(settings.vsync);
  w->RefreshDrawableSize();
  result.window = std::move(w);
  return result;
}

Window::~Window() {
  // One at a time off the live list, so that a listener removing another is heeded.
  while (!closeListeners_.empty()) {
    CloseListener listener = std::move(closeListeners_.front().second);
    closeListeners_.erase(closeListeners_.begin());
    if (listener) listener();
  }
  if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  ShutDownVideo();
}

int Window::AddCloseListener(CloseListener listener) {
  const int id = nextListenerId_++;
  closeListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveCloseListener(int id) {
  std::erase_if(closeListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Window::RefreshDrawableSize() {
  auto* w = static_cast<SDL_Window*>(window_);
  SDL_GL_GetDrawableSize(w, &drawableWidth_, &drawableHeight_);
  SDL_GetWindowSize(w, &windowWidth_, &windowHeight_);
  if (windowWidth_ <= 0) windowWidth_ = drawableWidth_;
  if (windowHeight_ <= 0) windowHeight_ = drawableHeight_;
}

void Window::Push(const WindowEvent& e) {
  events_.push_back(e);
  if (callback_) callback_(events_.back());
}

void Window::PollEvents() {
  events_.clear();
  ++pollCount_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(&e);
}

void Window::Translate(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // SDL reports window points from the top-left; the engine's screen is drawable
  // pixels from the bottom-left.
  const float sx = windowWidth_ > 0 ? float(drawableWidth_) / float(windowWidth_) : 1.0f;
  const float sy = windowHeight_ > 0 ? float(drawableHeight_) / float(windowHeight_) : 1.0f;
  auto point = [&](float x, float y) { return Vector2{x * sx, (float(windowHeight_) - y) * sy}; };
  auto button = [](Uint8 b) {
    switch (b) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      case SDL_BUTTON_X1: return 3;
      default: return 4;
    }
  };

  WindowEvent out;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quitRequested_ = true;
      out.type = WindowEventType::Quit;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      out.type = WindowEventType::AppBackground;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      out.type = WindowEventType::AppForeground;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
      out.scancode = static_cast<int>(e.key.keysym.scancode);
      out.repeat = e.key.repeat != 0;
      break;
    case SDL_TEXTINPUT:
      out.type = WindowEventType::Text;
      CopyText(out.text, e.text.text);
      break;
    case SDL_MOUSEMOTION:
      out.type = WindowEventType::MouseMove;
      out.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
      out.position = point(float(e.motion.x), float(e.motion.y));
      out.delta = {float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseButtonDown : WindowEventType::MouseButtonUp;
      out.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
      out.button = button(e.button.button);
      out.clicks = e.button.clicks;
      out.position = point(float(e.button.x), float(e.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      out.type = WindowEventType::MouseWheel;
      out.synthetic = e.wheel.which == SDL_TOUCH_MOUSEID;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.type = e.type == SDL_FINGERDOWN   ? WindowEventType::FingerDown
                 : e.type == SDL_FINGERUP   ? WindowEventType::FingerUp
                                            : WindowEventType::FingerMove;
      out.synthetic = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
      out.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
      out.pressure = e.tfinger.pressure;
      // Touch coordinates are 0..1 of the window, from the top-left.
      out.position = {e.tfinger.x * float(drawableWidth_), (1.0f - e.tfinger.y) * float(drawableHeight_)};
      out.delta = {e.tfinger.dx * float(drawableWidth_), -e.tfinger.dy * float(drawableHeight_)};
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          out.type = WindowEventType::FocusGained;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          out.type = WindowEventType::FocusLost;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          out.type = WindowEventType::Minimized;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimized_ = false;
          out.type = WindowEventType::Restored;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RefreshDrawableSize();
          out.type = WindowEventType::Resized;
          break;
        default:
          return;
      }
      break;
    default:
      return;
  }
  Push(out);
}

void Window::SetRelativeMouseMode(bool on) {
  if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) {
    relativeMouse_ = on;
  } else {
    Log::Warning(std::string("Window: cursor lock is not available here: ") + SDL_GetError());
  }
}

void Window::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void Window::SetTitle(const std::string& title) {
  settings_.title = title;
  SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

bool Window::SetVsync(bool on) {
  const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  settings_.vsync = ok ? on : !on;
  return ok;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace Engine
