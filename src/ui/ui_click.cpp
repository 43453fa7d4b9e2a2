/*
 * Play() copies the common click's settings to a new object kept across scene loads, and Update()
 * on that object destroys it once the sound has ended.
 */
#include "src/ui/ui_click.h"

#include "engine/audio/audio_source.h"
#include "engine/object/scene.h"
#include "engine/object/scene_object.h"
#include "src/gameplay/sound_manager.h"

void UiClick::Play() {
  eng::AudioSource* table = SoundManager::click_common.Get();
  if (!table || !table->clip) return;
  eng::Scene& scene = table->scene();
  eng::SceneObject& o = scene.CreateObject("ui click");
  auto& src = o.AddComponent<eng::AudioSource>();
  // The source is started by hand below, after its clip, volume, pitch and mute are set.
  src.playOnAwake = false;
  src.clip = table->clip;
  src.volume = table->volume;
  src.pitch = table->pitch;
  src.mute = table->mute;
  o.AddComponent<UiClick>();
  scene.DontDestroyOnLoad(o);
  src.Play();
}

void UiClick::Update() {
  auto* src = sceneObject().GetComponent<eng::AudioSource>();
  if (!src || !src->isPlaying()) scene().Destroy(sceneObject());
}
