#pragma once
// A timed sound. From its first frame it counts down both times in scaled time: once
// `delay` has passed it plays its source once, and once `ttl` has passed it stops it (so
// ttl is counted from the start, delay included). An object whose source is gone, or was
// never set, removes itself.
#include "engine/audio/audio_source.h"
#include "engine/object/object.h"

class snd_entity : public eng::Component {
public:
  eng::Ref<eng::AudioSource> a;
  float ttl = 1;
  float delay = 0;

  void Update() override;

private:
  bool played_ = false;
  bool stopped_ = false;
};
