#pragma once
// Named, process-wide events. A publisher raises an event without knowing who
// listens; a listener subscribes one of its own methods:
//
//   Events::PlayerDied += Subscriber::Of<&GameManager::OnPlayerDied>(this);
//   Events::PlayerDied -= Subscriber::Of<&GameManager::OnPlayerDied>(this);
//
// Raising walks the live list from the last subscriber to the first, so a
// subscriber may remove itself (or one already called) mid-raise and every other
// one is still called once; one added mid-raise is first called by the next raise.
// Raising allocates nothing. Main thread only.
#include <string>
#include <vector>

namespace Vessik::Core {

/// A receiver object bound to one of its methods. Two subscribers are equal when
/// they bind the same object and the same method.
template <class... Args>
struct Subscriber {
  void* object = nullptr;
  void (*call)(void*, Args...) = nullptr;

  bool operator==(const Subscriber&) const = default;
  void operator()(Args... args) const { call(object, args...); }

  template <auto Method, class T>
  static Subscriber Of(T* receiver) {
    return {static_cast<void*>(receiver), [](void* o, Args... a) { (static_cast<T*>(o)->*Method)(a...); }};
  }
};

class IEvent {
 public:
  explicit IEvent(std::string eventName) : name(std::move(eventName)) {}
  IEvent(const IEvent&) = delete;
  IEvent& operator=(const IEvent&) = delete;
  virtual ~IEvent() = default;

  /// The catalogue name, letter for letter.
  const std::string name;

  /// Reports a duplicate subscription to the error log; the game goes on.
  void ThrowSubscribeException() const;
  virtual int SubscriberCount() const = 0;
};

template <class... Args>
class Event final : public IEvent {
 public:
  using Listener = Subscriber<Args...>;

  explicit Event(std::string eventName) : IEvent(std::move(eventName)) {}

  /// Appends `s` (also when it is already subscribed: then it is called once per copy).
  Event& operator+=(Listener s) {
    DoubleSubscriptionCheck(s);
    subscribers.push_back(s);
    return *this;
  }
  /// Removes the first subscriber equal to `s`; nothing happens if there is none.
  Event& operator-=(Listener s) {
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it)
      if (*it == s) {
        subscribers.erase(it);
        break;
      }
    return *this;
  }

  void Call(Args... args) {
    for (int i = static_cast<int>(subscribers.size()) - 1; i >= 0; --i) {
      if (i >= static_cast<int>(subscribers.size())) continue;  // several removed under us
      subscribers[static_cast<size_t>(i)](args...);
    }
  }

  void DoubleSubscriptionCheck(Listener s) const {
    for (const auto& existing : subscribers)
      if (existing == s) {
        ThrowSubscribeException();
        return;
      }
  }

  int SubscriberCount() const override { return static_cast<int>(subscribers.size()); }

  std::vector<Listener> subscribers;
};

}  // namespace Vessik::Core
