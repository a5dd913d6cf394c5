#pragma once
// The headless program's player: a fixed script of keyboard and mouse input that
// walks the arena, turns, sprints, crouches, reloads and fires in bursts. Being a
// script, it gives the same match every run.
#include "engine/input/ScriptedInput.h"

namespace Brakka::Scenes {

/// Fills `script` for frames 1..frames.
void ScriptAutopilot(Engine::ScriptedInput& script, int frames);

}  // namespace Brakka::Scenes
