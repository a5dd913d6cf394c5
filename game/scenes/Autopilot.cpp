#include "game/scenes/Autopilot.h"

namespace Brakka::Scenes {

using Engine::Key;

void ScriptAutopilot(Engine::ScriptedInput& script, int frames) {
  // A ten-second cycle: walk forward looking around, burst fire, strafe, sprint,
  // crouch-walk, reload. Frame numbers start at 1.
  constexpr int cycle = 600;
  for (int start = 1; start <= frames; start += cycle) {
    auto at = [&](int offset) { return static_cast<uint64_t>(start + offset); };
    script.At(at(0)).Press(Key::W);
    for (int f = 0; f < 120; f += 4) script.At(at(f)).MouseBy({6, 0});
    script.At(at(120)).MouseDown();
    script.At(at(180)).MouseUp().Press(Key::D);
    script.At(at(240)).Release(Key::D).Press(Key::LeftShift);
    script.At(at(330)).Release(Key::LeftShift).Press(Key::C);
    script.At(at(331)).Release(Key::C);
    script.At(at(420)).Press(Key::C);  // stand up again
    script.At(at(421)).Release(Key::C);
    for (int f = 420; f < 480; f += 4) script.At(at(f)).MouseBy({-8, 1});
    script.At(at(480)).MouseDown();
    script.At(at(540)).MouseUp().Press(Key::R);
    script.At(at(541)).Release(Key::R);
    script.At(at(599)).Release(Key::W);
  }
}

}  // namespace Brakka::Scenes
