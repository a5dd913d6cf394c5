#pragma once
// A real floor, the real player rig (controller, animator, weapons, camera) and
// real physics, stepped headless at 60 frames per second.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/framework/Events.h"
#include "game/gamestate/GameManager.h"
#include "game/input/InputController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/weapon/PlayerWeapon.h"
#include "game/scenes/PlayerRig.h"
#include "support/EventJournal.h"

namespace PlayerTests {

using Brakka::InputController;
using Brakka::PlayerBehaviour;
using Brakka::PlayerWeapon;
using Vessik::Core::Events;

inline constexpr float kDt = 1.0f / 60.0f;

/// One world with a floor and a player rig.
struct PlayerScene {
  Engine::World world;
  Engine::Scene& scene = world.ActiveScene();
  Brakka::PlayerRig rig;
  PlayerBehaviour* player = nullptr;

  /// The floor and the rig (options edited by `edit`); then frames enough to
  /// land and finish the first weapon change.
  void Build(const std::function<void(Brakka::PlayerRigOptions&)>& edit = {}) {
    Brakka::PlayerRigOptions options;
    if (edit) edit(options);
    Brakka::BuildTestFloor(scene);
    rig = Brakka::BuildPlayerRig(scene, options);
    player = rig.player;
    Frames(45);
  }
  void Frames(int n) { world.RunFrames(n, kDt); }
  Engine::Vector3 Position() const { return rig.node->Position(); }
  PlayerWeapon& Weapon(int slot) const { return *rig.weapons[static_cast<size_t>(slot)]; }
  bool Shown(int slot) const { return Weapon(slot).GetNode().ActiveSelf(); }
};

struct PlayerFixture : testing::Test, PlayerScene {
  void SetUp() override {
    InputController::Reset();
    Brakka::GameManager::IsGamePaused = false;
    Brakka::GameManager::IsGameFinished = false;
  }
  void TearDown() override { InputController::Reset(); }
};

}  // namespace PlayerTests
