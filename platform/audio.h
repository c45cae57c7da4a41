#pragma once
// Audio and graphics quality: the global listener (volume and pause), audio
// sources with one-shot sounds, and the engine's quality level.

#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"

namespace wh {

class SoundSource;

class Audio {
public:
    struct OneShot {
        std::string clip;
        std::string source;  // path of the source's object
        long frame = 0;
    };

    virtual ~Audio() = default;
    // 0 is silent, 1 is full; applies to every sound, music included.
    virtual float listenerVolume() const = 0;
    virtual void setListenerVolume(float volume) = 0;
    virtual bool listenerPaused() const = 0;
    virtual void setListenerPaused(bool paused) = 0;
    // Index into the quality table (the game uses 1 to 4).
    virtual int qualityLevel() const = 0;
    virtual void setQualityLevel(int level) = 0;
    virtual void playOneShot(const SoundSource& source, const AudioClip& clip) = 0;
    // Every one-shot sound of the run, in order, so that tests can see them.
    virtual const std::vector<OneShot>& oneShots() const = 0;
};

// Plays its clip while its object is active (looping music), and one-shot
// sounds on request.
class SoundSource : public Component {
public:
    static constexpr const char* kTypeName = "SoundSource";
    AudioClip clip;
    bool loop = true;
    bool playWhileActive = true;
    float volume = 1.0F;

    template <class V>
    void fields(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("playWhileActive", playWhileActive);
        v("volume", volume);
    }
    void playOneShot(const AudioClip& sound) const;
};

}  // namespace wh
