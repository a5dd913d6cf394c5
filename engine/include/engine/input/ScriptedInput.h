#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

/// An input source that plays back a script: tests and autoplay say what the
/// player does on which frame, and the input system receives exactly the events a
/// window would have delivered before that frame. Frames are the world's frame
/// count (the first World::Step is frame 1); events of one frame are delivered in
/// the order they were scripted. Events scripted for a frame that has already
/// begun are delivered at the next poll, late rather than lost.
///
///   ScriptedInput script;
///   input.SetSource(&script);
///   script.At(1).Press(Key::W).MouseTo({100, 50}).MouseDown();
///   script.At(30).Release(Key::W).MouseUp();
class ScriptedInput final : public InputSource {
 public:
  /// Adds events to one frame; every call returns the same builder.
  class FrameScript {
   public:
    FrameScript& Press(Key key);
    FrameScript& Release(Key key);
    /// Puts the cursor at `pixels` (the motion counts from where it was).
    FrameScript& MouseTo(Vector2 pixels);
    /// Moves the mouse by `pixels`, as in relative (locked) mode.
    FrameScript& MouseBy(Vector2 pixels);
    FrameScript& MouseDown(int button = MouseButton::Left);
    FrameScript& MouseUp(int button = MouseButton::Left);
    FrameScript& Wheel(float notches);
    FrameScript& TouchDown(int id, Vector2 pixels);
    FrameScript& TouchMove(int id, Vector2 pixels);
    FrameScript& TouchUp(int id, Vector2 pixels);
    FrameScript& ReleaseAll();
    FrameScript& Event(const InputEvent& e);

   private:
    friend class ScriptedInput;
    FrameScript(ScriptedInput& script, uint64_t frame) : script_(script), frame_(frame) {}
    ScriptedInput& script_;
    uint64_t frame_;
  };

  FrameScript At(uint64_t frame) { return FrameScript(*this, frame); }

  /// Finger `id` touches `from` on `frame`, moves in equal steps to `to` over the
  /// next `steps` frames (one move per frame) and lifts at `to` on the frame after.
  /// Returns the frame of the lift.
  uint64_t Drag(uint64_t frame, int id, Vector2 from, Vector2 to, int steps);

  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

  /// Events not yet delivered.
  size_t Pending() const { return entries_.size(); }
  /// The last frame that has an event scripted (0 when none is pending).
  uint64_t LastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    uint64_t frame;
    InputEvent event;
  };
  void Add(uint64_t frame, const InputEvent& e);
  std::vector<Entry> entries_;  // by frame, then in scripting order
};

}  // namespace Engine
