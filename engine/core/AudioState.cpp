/*
 * Keeps the volume and quality level within their ranges and logs one-shot sounds as records of
 * clip name, object path and frame number, which a reader collects in batches.
 */
#include "engine/core/AudioState.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "platform/log.h"

namespace wh {

void AudioState::setListenerVolume(float volume) { volume_ = std::clamp(volume, 0.0F, 1.0F); }

void AudioState::setQualityLevel(int level) {
    if (level < 0 || level > 5) {
        logError("quality level " + std::to_string(level) + " is outside the table 0..5; kept " +
                 std::to_string(quality_));
        return;
    }
    quality_ = level;
}

void AudioState::playOneShot(const SoundSource& source, const AudioClip& clip) {
    oneShots_.push_back({clip.name, source.object().path(), time_.frameCount()});
}

std::vector<Audio::OneShot> AudioState::takeNewOneShots() {
    // taken_ counts the records already handed out: with 5 recorded and 3 taken, this copies the
    // last 2. The full list stays in place for oneShots().
    std::vector<OneShot> fresh(oneShots_.begin() + static_cast<std::ptrdiff_t>(taken_), oneShots_.end());
    taken_ = oneShots_.size();
    return fresh;
}

void SoundSource::playOneShot(const AudioClip& sound) const { runtime().audio().playOneShot(*this, sound); }

}  // namespace wh
