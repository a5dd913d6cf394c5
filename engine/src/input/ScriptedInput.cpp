/*
 * Plays back input events that were planned for given frames. The FrameScript calls all pass
 * through Event into Add, which keeps one list sorted by frame, and Poll hands out and removes
 * what is due. A script is therefore used up as it plays.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace Engine {

using FrameScript = ScriptedInput::FrameScript;

// Returns the same object so that several events for one frame can be chained.
FrameScript& FrameScript::Event(const InputEvent& e) {
  script_.Add(frame_, e);
  return *this;
}
FrameScript& FrameScript::Press(Key key) { return Event(InputEvent::KeyDown(key)); }
FrameScript& FrameScript::Release(Key key) { return Event(InputEvent::KeyUp(key)); }
FrameScript& FrameScript::MouseTo(Vector2 p) { return Event(InputEvent::MouseMoved(p)); }
FrameScript& FrameScript::MouseBy(Vector2 d) { return Event(InputEvent::MouseMotion(d)); }
FrameScript& FrameScript::MouseDown(int button) { return Event(InputEvent::MouseButtonDown(button)); }
FrameScript& FrameScript::MouseUp(int button) { return Event(InputEvent::MouseButtonUp(button)); }
FrameScript& FrameScript::Wheel(float notches) { return Event(InputEvent::MouseWheel(notches)); }
FrameScript& FrameScript::TouchDown(int id, Vector2 p) { return Event(InputEvent::TouchDown(id, p)); }
FrameScript& FrameScript::TouchMove(int id, Vector2 p) { return Event(InputEvent::TouchMoved(id, p)); }
FrameScript& FrameScript::TouchUp(int id, Vector2 p) { return Event(InputEvent::TouchUp(id, p)); }
FrameScript& FrameScript::ReleaseAll() { return Event(InputEvent::ReleaseAll()); }

void ScriptedInput::Add(uint64_t frame, const InputEvent& e) {
  // upper_bound lands after the entries of the same frame, so events of one frame play in the
  // order they were added.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), frame,
                             [](uint64_t f, const Entry& x) { return f < x.frame; });
  entries_.insert(at, Entry{frame, e});
}

// Puts the touch down, moves it once per frame and lifts it one frame after the last move. From
// frame 10 with 4 steps: down at 10, moves at 11 to 14, up at 15, which is returned. With no steps
// the lift comes at 11.
uint64_t ScriptedInput::Drag(uint64_t frame, int id, Vector2 from, Vector2 to, int steps) {
  steps = std::max(steps, 0);
  At(frame).TouchDown(id, from);
  for (int i = 1; i <= steps; ++i)
    At(frame + i).TouchMove(id, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  const uint64_t lift = frame + static_cast<uint64_t>(steps) + 1;
  At(lift).TouchUp(id, to);
  return lift;
}

// Takes everything up to and including this frame, so events of skipped frames arrive late but are
// not lost. They are appended to out, which is not cleared here.
void ScriptedInput::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  auto end = std::upper_bound(entries_.begin(), entries_.end(), frame,
                              [](uint64_t f, const Entry& x) { return f < x.frame; });
  for (auto it = entries_.begin(); it != end; ++it) out.push_back(it->event);
  entries_.erase(entries_.begin(), end);
}

}  // namespace Engine
