#pragma once
// The listener, the quality level and the record of one-shot sounds. The
// window's sound output reads it; headless runs only record.

#include <vector>

#include "platform/audio.h"
#include "platform/time.h"

namespace wh {

class AudioState final : public Audio {
public:
    explicit AudioState(const Time& time) : time_(time) {}

    float listenerVolume() const override { return volume_; }
    void setListenerVolume(float volume) override;
    bool listenerPaused() const override { return paused_; }
    void setListenerPaused(bool paused) override { paused_ = paused; }
    int qualityLevel() const override { return quality_; }
    void setQualityLevel(int level) override;
    void playOneShot(const SoundSource& source, const AudioClip& clip) override;
    const std::vector<OneShot>& oneShots() const override { return oneShots_; }

    // One-shots recorded since the window last took them.
    std::vector<OneShot> takeNewOneShots();

private:
    const Time& time_;
    float volume_ = 1.0F;
    bool paused_ = false;
    int quality_ = 4;
    std::vector<OneShot> oneShots_;
    std::size_t taken_ = 0;
};

}  // namespace wh
