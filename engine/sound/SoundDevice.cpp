/*
 * Opens the default sound device with one context and lends out OpenAL sources from a pool. all_
 * lists the sources generated so far and free_ those waiting for reuse: acquire prefers free_, and
 * release resets a source before putting it back. The other methods rely on the context that open
 * makes current.
 */
#include "engine/sound/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace wh {

std::unique_ptr<SoundDevice> SoundDevice::open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        why = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the sound device refused a context";
        return nullptr;
    }
    // The world is left-handed (+z ahead, +x right); positions reach OpenAL
    // mirrored in z. Distances in metres, speeds in metres per second.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // With speeds in metres per second, a source approaching a still listener at 34.33 plays at
    // 343.3 / 308.97, about 1.11 times its pitch.
    alDopplerFactor(1.0F);
    alSpeedOfSound(343.3F);
    return std::unique_ptr<SoundDevice>(new SoundDevice(device, context));
}

SoundDevice::~SoundDevice() {
    if (!all_.empty()) {
        for (unsigned s : all_) alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(all_.size()), all_.data());
    }
    // Sources are deleted while the context is still current; then the context is detached and
    // destroyed, since a device with a context left cannot be closed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned SoundDevice::acquire() {
    if (free_.empty()) {
        ALuint s = 0;
        // Clears any older error, so the check below speaks for alGenSources alone. A return of 0
        // means no source could be had.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        all_.push_back(s);
        return s;
    }
    const unsigned s = free_.back();
    free_.pop_back();
    return s;
}

// Call once per acquire: a second release would list the source twice in free_ and hand it to two
// voices.
void SoundDevice::release(unsigned source) {
    alSourceStop(source);
    // A playing source rejects a buffer change, hence the stop first; detaching also lets the
    // buffer be deleted.
    alSourcei(source, AL_BUFFER, 0);
    // Back to the defaults, so the next voice starts clean.
    alSourcef(source, AL_GAIN, 1.0F);
    alSourcef(source, AL_PITCH, 1.0F);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, 0.0F, 0.0F, 0.0F);
    alSource3f(source, AL_VELOCITY, 0.0F, 0.0F, 0.0F);
    free_.push_back(source);
}

void SoundDevice::pause(bool paused) {
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
        // Pause and resume share one signature, so a single pointer type serves both names.
        if (auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, name))) {
            call(device_);
            return;
        }
    }
    // Without the extension the context stops processing; the mixer still runs.
    if (paused) {
        alcSuspendContext(context_);
    } else {
        alcProcessContext(context_);
    }
}

}  // namespace wh
