#pragma once
// What the game hears: the listener (volume, pause) on the first live camera,
// and a voice for every live sound source and every one-shot, played through
// the sound device. Without a device it only keeps the listener's settings
// and the record of one-shots, and the game plays silently.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/ClipLibrary.h"
#include "engine/sound/SoundDevice.h"
#include "platform/audio.h"
#include "platform/drawing.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace wh {

class SoundSystem final : public Audio {
public:
    explicit SoundSystem(const Time& time) : time_(time) {}
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the sound device and reads the clips of soundsDir. Without a
    // device one log line says so and the game plays on silently.
    void open(const std::filesystem::path& soundsDir);
    bool hasDevice() const { return device_ != nullptr; }

    // Audio
    float listenerVolume() const override { return volume_; }
    void setListenerVolume(float volume) override;
    bool listenerPaused() const override { return paused_; }
    void setListenerPaused(bool paused) override { paused_ = paused; }
    void playOneShot(SoundSource& source, const AudioClip& clip, float gain) override;
    const std::vector<OneShot>& oneShots() const override { return oneShots_; }
    void sourceLive(SoundSource& source, bool live) override;

    // Once a frame, after the frame's logic: the listener to the camera, the
    // voices to their sources, new one-shots started.
    void update(SceneService& scenes);
    std::size_t voiceCount() const { return voices_.size(); }
    // The app is away: the device stops mixing (no sound, no work) until resumed.
    void suspend(bool suspended);
    bool suspended() const { return suspended_; }

private:
    struct Voice {
        Handle<SoundSource> source;
        const SoundSource* key = nullptr;  // which source, while it is live
        unsigned al = 0;
        unsigned buffer = 0;
        bool oneShot = false;
        bool started = false;  // once per activation for a clip that does not loop
        bool held = false;     // paused with the game or the listener
        float gain = -1.0F;    // as last given to the device
        float pitch = -1.0F;
        bool loop = false;
        bool placed = false;
        bool spatial = false;
        Vec3 position{0.0F};
        Vec3 velocity{0.0F};
    };
    struct PendingShot {
        Handle<SoundSource> source;
        std::string clip;
        float gain;
    };

    void placeListener(SceneService& scenes, float dt);
    void startShot(const PendingShot& shot);
    // False when the voice has ended and can go.
    bool follow(Voice& v, bool worldHeld, float dt);
    void place(Voice& v, const SoundSource& s, float dt);
    void stop(Voice& v);

    const Time& time_;
    float volume_ = 1.0F;
    float sentVolume_ = -1.0F;
    bool paused_ = false;
    bool suspended_ = false;
    std::vector<OneShot> oneShots_;

    std::unique_ptr<SoundDevice> device_;
    std::unique_ptr<ClipLibrary> clips_;
    std::vector<Voice> voices_;
    std::vector<PendingShot> pending_;
    Handle<Camera> camera_;
    int framesSinceSearch_ = 0;
    Vec3 listenerPosition_{0.0F};
    bool listenerPlaced_ = false;
};

}  // namespace wh
