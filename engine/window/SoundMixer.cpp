/*
 * Keeps a list of playing voices that two threads share under mutex_. sync() collects what should
 * sound before it takes the lock, then merges that into voices_; mix() adds the voices up and
 * moves their positions on. A voice with a sourceKey follows a scene source, while one without is
 * a one-shot that runs out by itself.
 */
#include "engine/window/SoundMixer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace wh {

void SoundMixer::sync(Engine& engine) {
    struct Wanted {
        SoundSource* source;
        std::shared_ptr<const SoundClip> clip;
    };
    std::vector<Wanted> wanted;
    engine.scenes().forEachActive([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* s = dynamic_cast<SoundSource*>(&o.component(i));
            if (s != nullptr && s->activeNow_ && !o.destroying() && s->playWhileActive && !s->clip.empty()) {
                // Asking the bank may read and convert a file, so it happens before the lock is
                // taken; otherwise mix() would wait for the disk.
                wanted.push_back({s, bank_.clip(s->clip.name)});
            }
        }
        return true;
    });
    AudioState& listener = engine.audioState();
    const bool paused = listener.listenerPaused();
    std::vector<Voice> fresh;
    for (const Audio::OneShot& shot : listener.takeNewOneShots()) {
        if (paused) continue;  // a paused listener hears nothing, and nothing is kept for later
        Voice v;
        v.clip = bank_.clip(shot.clip);
        if (SceneObject* o = engine.scenes().findByPath(shot.source)) {
            // When the path leads to no object, or to one without a source, the shot keeps the
            // default gain of 1.
            if (const auto* s = o->find<SoundSource>()) v.gain = s->volume;
        }
        fresh.push_back(std::move(v));
    }

    std::lock_guard lock(mutex_);
    volume_ = listener.listenerVolume();
    paused_ = paused;
    // Source voices end with their source; new sources start from the beginning.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.sourceKey == nullptr) return false;
        const SoundSource* live = v.source.get();
        // Clips are compared by pointer, which works because the bank returns the same object for
        // the same name. A source that now names another clip loses its voice here and gets a new
        // one below.
        return live == nullptr || std::none_of(wanted.begin(), wanted.end(),
                                               [&](const Wanted& w) { return w.source == live && w.clip == v.clip; });
    });
    for (const Wanted& w : wanted) {
        // sourceKey is only compared, never followed. An existing voice takes the new gain and
        // loop flag but keeps its position, so the sound does not restart on each sync.
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sourceKey == w.source; });
        if (it != voices_.end()) {
            it->gain = w.source->volume;
            it->loop = w.source->loop;
            continue;
        }
        Voice v;
        v.clip = w.clip;
        v.loop = w.source->loop;
        v.gain = w.source->volume;
        v.source = w.source->handle<SoundSource>();
        v.sourceKey = w.source;
        voices_.push_back(std::move(v));
    }
    for (Voice& v : fresh) voices_.push_back(std::move(v));
}

void SoundMixer::mix(float* out, int frames) {
    // Silence is written first, so the early return below still leaves a valid buffer, and no
    // voice moves on.
    std::fill(out, out + frames, 0.0F);
    std::lock_guard lock(mutex_);
    if (paused_ || volume_ <= 0.0F) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        if (v.finished || s.empty()) continue;
        const float g = v.gain * volume_;
        for (int i = 0; i < frames; ++i) {
            // Checked before each read, so a loop wraps inside a block: three samples over five
            // frames play as 0, 1, 2, 0, 1.
            if (v.position >= s.size()) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.position = 0;
            }
            out[i] += s[v.position++] * g;
        }
    }
    // Clamped once after all voices are added, since the sum can pass 1 even when no single voice
    // does.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0F, 1.0F);
    // One-shots that have played are dropped; a finished source voice stays so
    // that it does not start again while its source is still active.
    std::erase_if(voices_, [](const Voice& v) { return v.finished && v.sourceKey == nullptr; });
}

std::size_t SoundMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

}  // namespace wh
