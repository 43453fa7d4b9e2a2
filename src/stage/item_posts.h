#pragma once
// The posts of the two-post items (laser, walking ball). Their data begins [x, z, dx, dz]:
// post A at (x, z), post B at (x + dx, z + dz), each at the road height there.
#include <glm/vec3.hpp>

#include "engine/json/json.h"
#include "engine/object/scene_object.h"

namespace ItemPosts {

// Posts closer than this are one post.
constexpr float SinglePlaceDist = 0.25f;

// Where a part stands; the origin when it is missing.
glm::vec3 PartPos(const eng::Ref<eng::SceneObject>& part);
// Moves the posts where the data puts them and returns post A's place.
glm::vec3 Place(const eng::Json& param, const eng::Ref<eng::SceneObject>& p1,
                const eng::Ref<eng::SceneObject>& p2);

}  // namespace ItemPosts
