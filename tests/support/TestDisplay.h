#pragma once
// A display for the tests that open a window. With DISPLAY set it is used as it
// is; otherwise this process starts its own Xvfb (which picks a free display
// number itself, so parallel test processes never collide). The server is told
// to die with this process, however the process ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

class TestDisplay {
 public:
  /// True when a display is there to use; otherwise false with the reason.
  static bool Ensure(std::string& why) {
    static TestDisplay display;
    why = display.why_;
    return display.ok_;
  }

  /// Call after a window opened. Keeps the GL driver that the window loaded in
  /// memory until the process ends: unloaded at exit, it would take with it the
  /// globals that still point at its one-off set-up allocations, and the leak
  /// checker would report those as ours.
  static void KeepGlDriverLoaded() {
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
          if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
            static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
          return 0;
        },
        &drivers);
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }

 private:
  TestDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
      ok_ = true;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no DISPLAY and no pipe to start Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);  // the parent is already gone
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      why_ = "no DISPLAY, and no process could be started for Xvfb";
      return;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      why_ = "no DISPLAY, and Xvfb could not be started (is the xvfb package installed?)";
      Stop();
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok_ = true;
  }
  ~TestDisplay() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  bool ok_ = false;
  std::string why_;
};

}  // namespace TestSupport
