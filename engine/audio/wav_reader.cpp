#include "engine/platform/wav_reader.h"

#include <SDL.h>

#include <cstring>

namespace eng {

bool ReadWav(const std::string& path, PcmData& out, std::string& error) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
    error = SDL_GetError();
    return false;
  }
  int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  int rc = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                             Uint8(channels), wav.freq);
  if (rc < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buf);
    return false;
  }
  std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = int(len);
  if (rc > 0 && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return false;
  }
  size_t bytes = rc > 0 ? size_t(cvt.len_cvt) : size_t(len);
  out.channels = channels;
  out.sampleRate = wav.freq;
  out.samples.resize(bytes / sizeof(int16_t));
  std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
  return true;
}

}  // namespace eng
