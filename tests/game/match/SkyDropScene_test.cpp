// The sky-drop location as the program builds it: it loads cleanly, opens in the
// plane, and a quarter minute later the player stands on the field with the zone on.
#include "SkyDropFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/match/airManager.h"
#include "game/player/PlayerBehaviour.h"
#include "game/scenes/BuildList.h"

using namespace SkyDropTest;

namespace {
const auto* const g_env = testing::AddGlobalTestEnvironment(new SkyDropPreferences);

TEST(SkyDropLocation, OpensInThePlaneAndLandsThePlayerOnTheField) {
  const std::vector<SceneEntry> list = Scenes::BuildList();
  ASSERT_GT(list.size(), size_t(Scenes::SkyDropSceneIndex));
  EXPECT_EQ(list[Scenes::SkyDropSceneIndex].name, "SkyDrop");

  InputController::Reset();
  World world;
  LogCapture log;
  world.Scenes().SetBuildList(list);
  world.Scenes().LoadScene(Scenes::SkyDropSceneIndex);
  world.RunFrames(5, kFrame);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
  auto managers = world.ActiveScene().FindComponents<airManager>();
  ASSERT_EQ(managers.size(), 1u);
  airManager& drop = *managers.front();
  EXPECT_EQ(drop.State(), airManager::DropState::InPlane);
  ASSERT_NE(Camera::Main(), nullptr);
  ASSERT_NE(PlayerBehaviour::instance, nullptr);
  EXPECT_GT(PlayerBehaviour::instance->GetNode().Position().y, 50);

  world.RunFrames(60 * 15, kFrame);
  EXPECT_EQ(drop.State(), airManager::DropState::Landed);
  const Node* zone = world.ActiveScene().FindIncludingInactive("DangerZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->ActiveSelf());
  EXPECT_LT(PlayerBehaviour::instance->GetNode().Position().y, 0.5f);
  EXPECT_EQ(log.CountAt(LogLevel::Error), 0);
}

}  // namespace
