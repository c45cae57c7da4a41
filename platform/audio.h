#pragma once
// Audio: the global listener (volume and pause) and sound sources with
// one-shot sounds.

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
        float gain = 1.0F;  // of this shot, times the source's volume
    };

    virtual ~Audio() = default;
    // 0 is silent, 1 is full; applies to every sound, music included.
    virtual float listenerVolume() const = 0;
    virtual void setListenerVolume(float volume) = 0;
    virtual bool listenerPaused() const = 0;
    virtual void setListenerPaused(bool paused) = 0;
    // gain scales the source's own volume (a thud follows the force of its impact).
    virtual void playOneShot(SoundSource& source, const AudioClip& clip, float gain) = 0;
    // Every one-shot sound of the run, in order, so that tests can see them.
    virtual const std::vector<OneShot>& oneShots() const = 0;
    // A source tells the listener when its object becomes live and when it stops being live.
    virtual void sourceLive(SoundSource& source, bool live) = 0;
};

// Plays its clip (content/sounds/NAME.ogg) while its object is live, looping
// or once, and one-shot sounds on request. A spatial source sounds from its
// object: quieter with distance, higher when it comes closer. The sources of
// the game world stand still while the time scale is 0; music and interface
// sounds play on (playsInPause).
class SoundSource : public Component {
public:
    static constexpr const char* kTypeName = "SoundSource";
    AudioClip clip;
    bool loop = true;
    bool playWhileActive = true;
    float volume = 1.0F;
    float pitch = 1.0F;
    bool spatial = false;
    float nearDistance = 8.0F;  // metres heard at full volume; beyond it the sound fades
    bool playsInPause = false;

    template <class V>
    void fields(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("playWhileActive", playWhileActive);
        v("volume", volume);
        v("pitch", pitch);
        v("spatial", spatial);
        v("nearDistance", nearDistance);
        v("playsInPause", playsInPause);
    }
    void playOneShot(const AudioClip& sound, float gain = 1.0F);
    void activated() override;
    void deactivated() override;
};

}  // namespace wh
