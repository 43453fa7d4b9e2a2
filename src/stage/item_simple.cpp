/*
 * Places a still item from its data, gives coins their group's material and spawns effect objects
 * in the scene. Contact is reported from the trigger callback, while the per-frame test stays
 * false.
 */
#include "src/stage/item_simple.h"

#include "engine/object/scene.h"
#include "engine/object/templates.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "src/gameplay/i_player_model.h"
#include "src/stage/item_handler.h"

void ItemSimple::Init(const eng::Json& param) {
  float z = DataAt(param, 1);
  transform().SetPosition({DataAt(param, 0), HeightAt(z), z});
}

eng::MaterialPtr ItemSimple::GroupMaterial(int num) const {
  if (groupMaterial.size() < 4) return nullptr;
  // The C++ remainder keeps the sign of num: -1 % 4 is -1, and adding 4 before the second
  // remainder gives index 3.
  return groupMaterial[static_cast<size_t>(((num % 4) + 4) % 4)];
}

void ItemSimple::SetGroupNumber(int num) {
  if (itemType() != MAP_ITEM_TYPE::COIN) return;
  eng::MaterialPtr mat = GroupMaterial(num);
  const auto& children = transform().children();
  if (!mat || children.empty()) return;
  if (auto* r = children.front()->sceneObject().GetComponent<eng::MeshRenderer>())
    r->material = mat;
}

void ItemSimple::RemoveFromScene(bool isCollected) {
  // The effect is placed before the base class removes the item, while the item's own position can
  // still be read.
  if (isCollected && !FX.empty())
    if (eng::SceneObject* fx = eng::Templates::Instantiate(FX, scene()))
      fx->transform().SetPosition(transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
  Item::RemoveFromScene(isCollected);
}

void ItemSimple::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag(PlayerTag)) return;
  // Comes before the effect checks, so contact is reported even when there is no impactFx or no
  // player.
  ReportContact();
  if (impactFx.empty()) return;
  IPlayerModel* player = bot();
  if (!player) return;
  if (eng::SceneObject* fx = eng::Templates::Instantiate(impactFx, scene()))
    fx->transform().SetPosition(player->position() + glm::vec3(0.0f, 1.0f, 0.0f));
}
