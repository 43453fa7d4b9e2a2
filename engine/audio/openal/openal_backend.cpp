/*
 * Plays voices through OpenAL on the default device. Start finds or uploads the clip's buffer,
 * takes an idle source or makes a new one, and records it under the voice number; Set and Pause
 * look it up there, and Stop returns it to the idle list. A voice that got no source has no entry,
 * so later calls for it do nothing. OpenOrSilent falls back to the null backend when no device or
 * context can be had.
 */
#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"

namespace eng {
namespace {

#ifndef __EMSCRIPTEN__
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Where there is no device, OpenAL Soft and the ALSA library it loads print their own lines on
// standard error; our one warning says it all. A log level the user set is kept. ALSA is
// reached the way OpenAL Soft reaches it, at run time, so the game builds and runs without it.
// The browser's OpenAL (emscripten's, on Web Audio) has neither.
void QuietenSoundLibraries() {
#ifndef __EMSCRIPTEN__
  // The last argument tells setenv not to overwrite an existing value. The variable has to be in
  // place before the device is opened.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // The handle is static and stays open, so the library keeps its handler and repeated calls do
  // not load it again.
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(IgnoreAlsaMessage);
#endif
}

}  // namespace

struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::map<int, ALuint> voices;
  std::vector<ALuint> idle;
  // The map is keyed by address, which can be reused after a clip is freed. The weak pointer
  // reveals that without keeping the clip alive.
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  std::map<const AudioClip*, Buffer> buffers;

  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (!it->second.clip.expired()) return it->second.id;
      // Another clip now lives at that address.
      alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
    ALuint id = 0;
    // Reading the error also clears it, so the check below sees only what alGenBuffers reports.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes and covers all channels: one second of stereo at 44100 Hz is 88200
    // samples, or 176400 bytes.
    alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip->samples.data(), ALsizei(clip->samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = {clip, id};
    return id;
  }

  ALuint SourceFor(int voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? 0 : it->second;
  }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
  QuietenSoundLibraries();
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    error = "cannot open the default device";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  // Impl has no destructor of its own, so a failure here must release the handles by hand, the
  // context before its device.
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    error = "cannot create a context";
    if (impl->context) alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<AudioBackend> OpenAlBackend::OpenOrSilent() {
  std::string error;
  if (auto al = Open(error)) return al;
  log::Warn("Audio> no audio device (" + error + "): the game runs silent");
  return std::make_unique<NullAudioBackend>();
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() {
  // Voices still sounding join the idle ones so that one loop deletes every source. Sources go
  // before buffers, because OpenAL refuses to delete a buffer that is attached to a source; the
  // context and device go last, since the calls above need them.
  for (auto& [voice, src] : impl_->voices) impl_->idle.push_back(src);
  for (ALuint src : impl_->idle) {
    alSourceStop(src);
    alDeleteSources(1, &src);
  }
  for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

void OpenAlBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, float offset,
                          const VoiceParams& p) {
  if (!clip || clip->samples.empty()) return;
  ALuint buffer = impl_->BufferFor(clip);
  if (!buffer) return;
  ALuint src = 0;
  if (!impl_->idle.empty()) {
    src = impl_->idle.back();
    impl_->idle.pop_back();
  } else {
    alGetError();
    alGenSources(1, &src);
    // Out of sources: this sound stays silent, its timing still runs.
    if (alGetError() != AL_NO_ERROR) return;
  }
  impl_->voices[voice] = src;
  alSourcei(src, AL_BUFFER, ALint(buffer));
  // Set finds the source through voices, so the entry must exist by now. Volume, pitch and looping
  // are applied before playback begins, so a reused source does not start with its previous
  // voice's settings.
  Set(voice, p);
  alSourcef(src, AL_SEC_OFFSET, offset);
  alSourcePlay(src);
}

void OpenAlBackend::Set(int voice, const VoiceParams& p) {
  ALuint src = impl_->SourceFor(voice);
  if (!src) return;
  alSourcef(src, AL_GAIN, p.volume);
  alSourcef(src, AL_PITCH, p.pitch);
  alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Pause(int voice, bool paused) {
  if (ALuint src = impl_->SourceFor(voice)) {
    // Playing a paused source resumes it from where it was paused.
    if (paused)
      alSourcePause(src);
    else
      alSourcePlay(src);
  }
}

void OpenAlBackend::Stop(int voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  alSourceStop(it->second);
  // Detaching the buffer lets it be deleted later while the source waits in the idle list.
  alSourcei(it->second, AL_BUFFER, 0);
  impl_->idle.push_back(it->second);
  impl_->voices.erase(it);
}

void OpenAlBackend::SetListenerVolume(float volume) { alListenerf(AL_GAIN, volume); }

}  // namespace eng
