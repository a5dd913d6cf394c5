#pragma once
#include <functional>
#include <vector>

namespace Engine {

enum class AppNotice { FocusLost, FocusGained, Paused, Resumed };

/// Application notices: focus and pause from the window or the phone's system,
/// and whether the internet can be reached. The windowed program feeds them from
/// SDL's events; tests and the headless program post them by hand.
class AppNotices {
 public:
  using Listener = std::function<void(AppNotice)>;
  int AddListener(Listener l);
  void RemoveListener(int token);
  /// Delivers at once to every listener, in the order they were added.
  void Post(AppNotice notice);

  /// On desktop: a network interface other than loopback is up. Override() pins
  /// the answer (tests, or a command-line choice); ClearOverride() asks the system again.
  bool InternetReachable() const;
  void OverrideReachability(bool reachable) { override_ = reachable ? 1 : 0; }
  void ClearOverride() { override_ = -1; }

  /// The game asks to end the program (a menu's exit button). The program's loop
  /// ends after the frame in which it was asked, as when the window is closed.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
  int override_ = -1;
  bool quitRequested_ = false;
};

}  // namespace Engine
