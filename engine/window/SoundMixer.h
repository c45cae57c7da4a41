#pragma once
// Mixes what the scene plays: every active audio source that plays while
// active (its clip, looping or once) and the one-shot sounds of the frame,
// at the listener volume; while the listener is paused nothing sounds and
// looping sounds hold their place. sync() runs on the main loop, mix() on
// the sound device's thread.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/window/SoundBank.h"
#include "platform/audio.h"
#include "platform/handle.h"

namespace wh {

class Engine;

class SoundMixer {
public:
    explicit SoundMixer(std::filesystem::path soundsDir) : bank_(std::move(soundsDir)) {}

    // Brings the voices in line with the live scene and takes the new one-shots.
    void sync(Engine& engine);
    // Fills out with frames mono samples.
    void mix(float* out, int frames);

    std::size_t voiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
        bool loop = false;
        float gain = 1.0F;
        Handle<SoundSource> source;  // empty for one-shots
        const SoundSource* sourceKey = nullptr;
        bool finished = false;
    };

    SoundBank bank_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float volume_ = 1.0F;
    bool paused_ = false;
};

}  // namespace wh
