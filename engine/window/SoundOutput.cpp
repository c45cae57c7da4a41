/*
 * Opens an SDL playback device whose callback, pull(), hands each buffer to the mixer. device_
 * stays 0 when any step fails, and the destructor then has nothing to undo. The mixer is held by
 * reference and must outlive this object.
 */
#include "engine/window/SoundOutput.h"

#include <SDL.h>

#include "platform/log.h"

namespace wh {

SoundOutput::SoundOutput(SoundMixer& mixer) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string("window: no sound (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = SoundBank::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SoundOutput::pull;
    want.userdata = this;
    SDL_AudioSpec got{};
    // With no changes allowed, SDL converts for the hardware itself, so pull() can count on mono
    // floats at the bank's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        logError(std::string("window: cannot open the sound device (") + SDL_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
    if (device_ == 0) return;
    // No callback runs once this returns.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::pull(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace wh
