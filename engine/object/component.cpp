/*
 * Answers a component's lookups through its owner and reports enable changes to the scene.
 */
#include "engine/object/component.h"

#include "engine/object/scene.h"
#include "engine/object/scene_object.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Until Awake has begun only the flag changes, so this switch never triggers Awake.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || destroyPending_) return;
  if (on)
    owner_->scene().ComponentActivated(*this);
  else
    owner_->scene().ComponentDeactivated(*this);
}

}  // namespace eng
