#include "game/combat/BulletPool.h"

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/player/bullets/AbstractBullet.h"

namespace Brakka {

namespace {

// The template's bullet when the template can be pooled (see the header), else nullptr.
const AbstractBullet* PoolableBullet(const Engine::Node& prefab) {
  if (!prefab.Children().empty() || prefab.Components().size() != 1) return nullptr;
  const auto* bullet = dynamic_cast<const AbstractBullet*>(prefab.Components().front().get());
  return bullet && bullet->IsEnabled() && bullet->lifeTime > 0 ? bullet : nullptr;
}

// What Scene::Spawn names a copy of `prefab`.
bool IsCopyName(std::string_view name, std::string_view prefab) {
  constexpr std::string_view suffix = "(Clone)";
  return name.size() == prefab.size() + suffix.size() && name.starts_with(prefab) && name.ends_with(suffix);
}

}  // namespace

Engine::Node& BulletPool::Fire(const Engine::Node& prefab, Engine::Vector3 position, Engine::Quaternion rotation,
                               Engine::Behaviour& owner) {
  Engine::Scene& scene = owner.GetNode().GetScene();
  const AbstractBullet* original = PoolableBullet(prefab);
  if (!original) return scene.Spawn(prefab, position, rotation);

  for (const Engine::Ref<AbstractBullet>& ref : bullets_) {
    AbstractBullet* bullet = ref.Get();
    if (!bullet || !bullet->pool_.idle || bullet->pool_.prefab.Get() != &prefab) continue;
    Engine::Node& node = bullet->GetNode();
    if (&node.GetScene() != &scene) continue;
    // Everything Scene::Spawn copies from the template, so that the bullet starts
    // as a new copy would.
    if (!IsCopyName(node.name, prefab.name)) node.name = prefab.name + "(Clone)";
    node.tag = prefab.tag;
    node.layer = prefab.layer;
    if (node.Parent()) node.SetParent(nullptr, false);
    node.SetLocalScale(prefab.LocalScale());
    node.SetPosition(position);
    node.SetRotation(rotation);
    bullet->CopySettings(*original, prefab);
    bullet->SetEnabled(true);
    bullet->pool_.idle = false;
    node.SetActive(true);
    bullet->Launch();
    return node;
  }

  // None idle: a new copy, which retires into this pool instead of removing itself.
  AbstractBullet::spawningForPool_ = true;
  Engine::Node& node = scene.Spawn(prefab, position, rotation);
  AbstractBullet::spawningForPool_ = false;
  AbstractBullet* bullet = node.GetComponent<AbstractBullet>();
  bullet->pool_.keeper = &owner;
  bullet->pool_.prefab = const_cast<Engine::Node*>(&prefab);
  // Dead entries (bullets removed with their scene part) make room first.
  std::erase_if(bullets_, [](const Engine::Ref<AbstractBullet>& r) { return !r; });
  bullets_.emplace_back(bullet);
  return node;
}

void BulletPool::Clear() {
  for (const Engine::Ref<AbstractBullet>& ref : bullets_) {
    AbstractBullet* bullet = ref.Get();
    if (!bullet) continue;
    bullet->pool_.keeper = nullptr;
    if (bullet->pool_.idle) bullet->GetNode().Remove();
  }
  bullets_.clear();
}

}  // namespace Brakka
