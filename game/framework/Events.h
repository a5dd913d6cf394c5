/*
 * Turns one macro list into global, typed event objects through which otherwise unconnected
 * classes talk. An entry names an event and at most one payload type, so a listener with the wrong
 * signature fails to compile. Requests and outcomes are separate entries: DesktopInput raises
 * GamePauseRequested, GameManager decides, and GamePaused then tells DesktopInput to free the
 * cursor. A listener's += must be matched by a -= with the same object and method before that
 * object is destroyed; otherwise the next raise calls through a dangling pointer.
 */
#pragma once
// The catalogue of game-wide events, in declaration order. Every entry exists
// for the whole process and survives scene changes; listeners belong to scenes
// and remove their subscriptions when they go.
#include <array>
#include <cstddef>

#include "game/framework/Event.h"

namespace Brakka {
// Payloads carry these classes only as pointers, so declarations are enough here. A listener that
// looks inside a payload needs the class's own header.
class EnemyBehaviour;
class EnemyBullet;
class PlayerWeapon;
class ZombieBehaviour;
}  // namespace Brakka

namespace Vessik::Core {

// The catalogue, written once: X(Name) or X(Name, Payload). The name is the
// event's member and, letter for letter, the name it is raised and logged under;
// the order is the catalogue's.
#define VESSIK_CORE_EVENTS(X)                    \
  X(ApplicationPaused)                           \
  X(ApplicationResumed)                          \
  X(SceneLoaded)                                 \
  X(EnemyCreated, Brakka::EnemyBehaviour*)       \
  X(EnemyKilled, Brakka::EnemyBehaviour*)        \
  X(EnemyHeadshot)                               \
  X(GamePaused)                                  \
  X(GameResumed)                                 \
  X(GameFinished)                                \
  X(GameReplay)                                  \
  X(GameLoadHomeScene)                           \
  X(SceneUnload)                                 \
  X(JumpRequested)                               \
  X(CrouchRequested)                             \
  X(FireRequested)                               \
  X(ReloadRequested)                             \
  X(AimActivateRequested)                        \
  X(WeaponChooseStartRequest)                    \
  X(WeaponChooseFinishRequest)                   \
  X(SwapWeaponRequested, int)                    \
  X(DropWeaponRequested, int)                    \
  X(UseVehicleRequested)                         \
  X(GrenadeStartThrowRequest)                    \
  X(GrenadeFinishThrowRequest)                   \
  X(GamePauseRequested)                          \
  X(GameResumeRequested)                         \
  X(GameReplayRequested)                         \
  X(GameLoadHomeSceneRequested)                  \
  X(RequestMenu)                                 \
  X(RequestMenuSettings)                         \
  X(RequestMenuWeapon)                           \
  X(RequestMenuLocation)                         \
  X(RequestMenuDownloading, int)                 \
  X(MenuClickSound)                              \
  X(PlayerAimActivated)                          \
  X(PlayerAimDeactivated)                        \
  X(PlayerStartGrenadeThrow)                     \
  X(PlayerFinishGreandeThrow)                    \
  X(PlayerPickedUpWeapon, Brakka::PlayerWeapon*) \
  X(PlayerDropWeapon, Brakka::PlayerWeapon*)     \
  X(PlayerHideWeapon)                            \
  X(PlayerShowWeapon)                            \
  X(PlayerChangedWeapon)                         \
  X(PlayerReloaded)                              \
  X(PlayerStand)                                 \
  X(PlayerCrouch)                                \
  X(PlayerFire)                                  \
  X(PlayerDied)                                  \
  X(PlayerDetectVehicle)                         \
  X(PlayerUndetectVehicle)                       \
  X(PlayerGetInVehicle)                          \
  X(PlayerGetOutVehicle)                         \
  X(PlayerChangedHP)                             \
  X(PlayerBulletHit, Brakka::EnemyBullet*)       \
  X(PlayerZombieHit, Brakka::ZombieBehaviour*)   \
  X(ZombieCreated, Brakka::ZombieBehaviour*)     \
  X(ZobmieKilled, Brakka::ZombieBehaviour*)      \
  X(ZombieHeadshot)

// The list is expanded once for the members, once for Count and once in All for the addresses. A
// new entry is therefore added in one place, and the array's size cannot drift from its contents.
struct Events {
// X(SwapWeaponRequested, int) becomes an Event<int> whose name is "SwapWeaponRequested", and
// X(GamePaused) becomes an Event<>. Being inline, each is one object shared by every source file
// that includes this header, so a raise in one file reaches listeners added in another.
#define VESSIK_CORE_DECLARE_EVENT(name, ...) static inline Event<__VA_ARGS__> name{#name};
  VESSIK_CORE_EVENTS(VESSIK_CORE_DECLARE_EVENT)
#undef VESSIK_CORE_DECLARE_EVENT

#define VESSIK_CORE_COUNT_EVENT(name, ...) +1
  static constexpr size_t Count = 0 VESSIK_CORE_EVENTS(VESSIK_CORE_COUNT_EVENT);
#undef VESSIK_CORE_COUNT_EVENT

  /// Every entry, in catalogue order.
  static std::array<IEvent*, Count> All();
};

}  // namespace Vessik::Core
