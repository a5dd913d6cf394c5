#pragma once
// Records the names of catalogue events as they are raised, in order, for as long
// as it lives (it unsubscribes itself when destroyed).
#include <memory>
#include <string>
#include <vector>

#include "game/framework/Events.h"

namespace TestSupport {

class EventJournal {
 public:
  explicit EventJournal(std::vector<Vessik::Core::Event<>*> events) {
    for (auto* e : events) taps_.push_back(std::make_unique<Tap>(Tap{this, e}));
    for (auto& t : taps_) *t->event += Vessik::Core::Event<>::Listener::Of<&Tap::Record>(t.get());
  }
  ~EventJournal() {
    for (auto& t : taps_) *t->event -= Vessik::Core::Event<>::Listener::Of<&Tap::Record>(t.get());
  }
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  std::vector<std::string> names;
  int CountOf(const std::string& n) const {
    int c = 0;
    for (auto& x : names) c += (x == n);
    return c;
  }

 private:
  struct Tap {
    EventJournal* journal;
    Vessik::Core::Event<>* event;
    void Record() { journal->names.push_back(event->name); }
  };
  std::vector<std::unique_ptr<Tap>> taps_;
};

}  // namespace TestSupport
