/*
 * Reads the first four numbers of a two-post item's data and stands each post on the road at its
 * own height.
 */
#include "src/stage/item_posts.h"

#include "src/stage/item.h"
#include "src/stage/item_handler.h"

namespace ItemPosts {

glm::vec3 PartPos(const eng::Ref<eng::SceneObject>& part) {
  return part ? part->transform().position() : glm::vec3(0.0f);
}

glm::vec3 Place(const eng::Json& param, const eng::Ref<eng::SceneObject>& p1,
                const eng::Ref<eng::SceneObject>& p2) {
  // [1, 40, 2, 0] puts A at x 1 and B at x 3, both at z 40. Missing offsets read as 0, so [1, 40]
  // puts both posts at one place.
  float x = DataAt(param, 0), z = DataAt(param, 1), dx = DataAt(param, 2), dz = DataAt(param, 3);
  glm::vec3 a(x, Item::HeightAt(z), z);
  glm::vec3 b(x + dx, Item::HeightAt(z + dz), z + dz);
  if (p1) p1->transform().SetPosition(a);
  if (p2) p2->transform().SetPosition(b);
  return a;
}

}  // namespace ItemPosts
