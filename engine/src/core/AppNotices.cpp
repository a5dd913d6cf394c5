/*
 * Passes app notices to registered listeners and reports whether a network interface is up.
 */
#include "engine/core/AppNotices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace Engine {

int AppNotices::AddListener(Listener l) {
  listeners_.emplace_back(next_, std::move(l));
  return next_++;
}

void AppNotices::RemoveListener(int token) {
  std::erase_if(listeners_, [token](auto& p) { return p.first == token; });
}

void AppNotices::Post(AppNotice notice) {
  // Works on a copy so that a listener may add or remove listeners during the call. One removed
  // meanwhile still gets this notice; one added waits for the next.
  auto copy = listeners_;
  for (auto& [token, l] : copy) l(notice);
}

bool AppNotices::InternetReachable() const {
  // A negative override means the system is asked.
  if (override_ >= 0) return override_ == 1;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    // One running interface other than loopback is enough; no traffic is sent to test it.
    up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace Engine
