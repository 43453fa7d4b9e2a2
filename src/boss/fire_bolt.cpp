/*
 * Places the bolt, turns it towards its end point and moves it there with a tween whose completion
 * destroys the object.
 */
#include "src/boss/fire_bolt.h"

#include "engine/anim/tweens.h"
#include "engine/object/scene.h"

void FireBolt::Init(const glm::vec3& start, const glm::vec3& end) {
  eng::Transform& t = transform();
  t.SetPosition(start);
  t.LookAt(end);
  eng::SceneObject& self = sceneObject();
  eng::Ref<eng::SceneObject> obj(&self);
  eng::Tweens::Move(t, end, FlightTime).SetLink(self).OnComplete([obj] {
    if (obj) obj->scene().Destroy(*obj);
  });
}
