#include "src/gameplay/snd_entity.h"

#include "engine/object/scene.h"
#include "engine/time/time.h"

void snd_entity::Update() {
  eng::AudioSource* src = a.Get();
  if (!src) {
    scene().Destroy(sceneObject());
    return;
  }
  float dt = eng::Time::deltaTime();
  delay -= dt;
  ttl -= dt;
  // A delay past the ttl never sounds, not even for the frame in which both run out.
  if (!played_ && delay < 0 && ttl >= 0 && !src->isPlaying()) {
    src->Play();
    played_ = true;
  }
  // Once: a source shared with others must stay free for them afterwards.
  if (ttl < 0 && !stopped_) {
    src->Stop();
    stopped_ = true;
  }
}
