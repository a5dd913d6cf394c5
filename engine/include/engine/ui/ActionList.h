#pragma once
#include <functional>
#include <vector>

namespace Engine {

/// The actions a widget runs when something happens to it (a click, a new
/// value), configured by scene builders and game code. Actions run in the order
/// they were added. An action may add actions or clear the list while the list
/// runs: the change applies once the run is over. Copying a widget copies its
/// actions as they are (whatever they captured).
template <class... Args>
class ActionList {
 public:
  using Action = std::function<void(Args...)>;

  ActionList() = default;
  ActionList(const ActionList& o) : actions_(o.actions_) {}
  ActionList& operator=(const ActionList& o) {
    if (this != &o) actions_ = o.actions_;  // not while this list runs
    return *this;
  }

  void Add(Action action) {
    if (running_ > 0) pending_.push_back(std::move(action));
    else actions_.push_back(std::move(action));
  }
  void Clear() {
    if (running_ > 0) {
      clearPending_ = true;
      pending_.clear();
    } else {
      actions_.clear();
    }
  }
  size_t Count() const { return actions_.size(); }
  bool Empty() const { return actions_.empty(); }

  void Invoke(Args... args) {
    ++running_;
    for (size_t i = 0; i < actions_.size() && !clearPending_; ++i)
      if (actions_[i]) actions_[i](args...);
    if (--running_ == 0) {
      if (clearPending_) actions_.clear();
      clearPending_ = false;
      for (auto& a : pending_) actions_.push_back(std::move(a));
      pending_.clear();
    }
  }

 private:
  std::vector<Action> actions_;
  std::vector<Action> pending_;
  int running_ = 0;
  bool clearPending_ = false;
};

}  // namespace Engine
