#pragma once
// The catalogue of game-wide events, in declaration order. Every entry exists
// for the whole process and survives scene changes; listeners belong to scenes
// and remove their subscriptions when they go.
#include <array>

#include "game/framework/Event.h"

namespace Brakka {
class EnemyBehaviour;
class EnemyBullet;
class PlayerWeapon;
class ZombieBehaviour;
}  // namespace Brakka

namespace Vessik::Core {

struct Events {
  static inline Event<> ApplicationPaused{"ApplicationPaused"};
  static inline Event<> ApplicationResumed{"ApplicationResumed"};
  static inline Event<> SceneLoaded{"SceneLoaded"};
  static inline Event<Brakka::EnemyBehaviour*> EnemyCreated{"EnemyCreated"};
  static inline Event<Brakka::EnemyBehaviour*> EnemyKilled{"EnemyKilled"};
  static inline Event<> EnemyHeadshot{"EnemyHeadshot"};
  static inline Event<> GamePaused{"GamePaused"};
  static inline Event<> GameResumed{"GameResumed"};
  static inline Event<> GameFinished{"GameFinished"};
  static inline Event<> GameReplay{"GameReplay"};
  static inline Event<> GameLoadHomeScene{"GameLoadHomeScene"};
  static inline Event<> SceneUnload{"SceneUnload"};
  static inline Event<> JumpRequested{"JumpRequested"};
  static inline Event<> CrouchRequested{"CrouchRequested"};
  static inline Event<> FireRequested{"FireRequested"};
  static inline Event<> ReloadRequested{"ReloadRequested"};
  static inline Event<> AimActivateRequested{"AimActivateRequested"};
  static inline Event<> WeaponChooseStartRequest{"WeaponChooseStartRequest"};
  static inline Event<> WeaponChooseFinishRequest{"WeaponChooseFinishRequest"};
  static inline Event<int> SwapWeaponRequested{"SwapWeaponRequested"};
  static inline Event<int> DropWeaponRequested{"DropWeaponRequested"};
  static inline Event<> UseVehicleRequested{"UseVehicleRequested"};
  static inline Event<> GrenadeStartThrowRequest{"GrenadeStartThrowRequest"};
  static inline Event<> GrenadeFinishThrowRequest{"GrenadeFinishThrowRequest"};
  static inline Event<> GamePauseRequested{"GamePauseRequested"};
  static inline Event<> GameResumeRequested{"GameResumeRequested"};
  static inline Event<> GameReplayRequested{"GameReplayRequested"};
  static inline Event<> GameLoadHomeSceneRequested{"GameLoadHomeSceneRequested"};
  static inline Event<> RequestMenu{"RequestMenu"};
  static inline Event<> RequestMenuSettings{"RequestMenuSettings"};
  static inline Event<> RequestMenuWeapon{"RequestMenuWeapon"};
  static inline Event<> RequestMenuLocation{"RequestMenuLocation"};
  static inline Event<int> RequestMenuDownloading{"RequestMenuDownloading"};
  static inline Event<> MenuClickSound{"MenuClickSound"};
  static inline Event<> PlayerAimActivated{"PlayerAimActivated"};
  static inline Event<> PlayerAimDeactivated{"PlayerAimDeactivated"};
  static inline Event<> PlayerStartGrenadeThrow{"PlayerStartGrenadeThrow"};
  static inline Event<> PlayerFinishGreandeThrow{"PlayerFinishGreandeThrow"};
  static inline Event<Brakka::PlayerWeapon*> PlayerPickedUpWeapon{"PlayerPickedUpWeapon"};
  static inline Event<Brakka::PlayerWeapon*> PlayerDropWeapon{"PlayerDropWeapon"};
  static inline Event<> PlayerHideWeapon{"PlayerHideWeapon"};
  static inline Event<> PlayerShowWeapon{"PlayerShowWeapon"};
  static inline Event<> PlayerChangedWeapon{"PlayerChangedWeapon"};
  static inline Event<> PlayerReloaded{"PlayerReloaded"};
  static inline Event<> PlayerStand{"PlayerStand"};
  static inline Event<> PlayerCrouch{"PlayerCrouch"};
  static inline Event<> PlayerFire{"PlayerFire"};
  static inline Event<> PlayerDied{"PlayerDied"};
  static inline Event<> PlayerDetectVehicle{"PlayerDetectVehicle"};
  static inline Event<> PlayerUndetectVehicle{"PlayerUndetectVehicle"};
  static inline Event<> PlayerGetInVehicle{"PlayerGetInVehicle"};
  static inline Event<> PlayerGetOutVehicle{"PlayerGetOutVehicle"};
  static inline Event<> PlayerChangedHP{"PlayerChangedHP"};
  static inline Event<Brakka::EnemyBullet*> PlayerBulletHit{"PlayerBulletHit"};
  static inline Event<Brakka::ZombieBehaviour*> PlayerZombieHit{"PlayerZombieHit"};
  static inline Event<Brakka::ZombieBehaviour*> ZombieCreated{"ZombieCreated"};
  static inline Event<Brakka::ZombieBehaviour*> ZobmieKilled{"ZobmieKilled"};
  static inline Event<> ZombieHeadshot{"ZombieHeadshot"};

  /// Every entry, in declaration order.
  static std::array<IEvent*, 58> All();
};

}  // namespace Vessik::Core
