/*
 * Turns a clip name into mono float samples and keeps the result. clip() looks in its cache, then
 * tries load() on a WAV file, and falls back to classify() and synthesise(), so a caller gets a
 * sound even when the file is absent or unreadable. The synthesised sounds are sums of tone()
 * calls, which add into one buffer and may overlap.
 */
#include "engine/window/SoundBank.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/log.h"

namespace wh {

namespace {

constexpr float kTwoPi = 2.0F * std::numbers::pi_v<float>;

std::string lowered(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and -12 gives 220 Hz.
float noteHz(int semitonesFromA4) { return 440.0F * std::pow(2.0F, static_cast<float>(semitonesFromA4) / 12.0F); }

std::size_t samplesOf(float seconds) { return static_cast<std::size_t>(seconds * SoundBank::kSampleRate); }

// A tone into out from start, with a short attack and an exponential decay.
void tone(std::vector<float>& out, float startSeconds, float seconds, float hz, float gain, float decay,
          bool square = false) {
    const std::size_t start = samplesOf(startSeconds);
    const std::size_t n = samplesOf(seconds);
    // The buffer only grows, and new room is silent, so a tone can start inside or after what is
    // already there.
    if (out.size() < start + n) out.resize(start + n, 0.0F);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SoundBank::kSampleRate;
        // The gain rises over the first 5 ms and falls over the last 10 ms. Without these ramps
        // the wave would start or stop with a jump, heard as a click.
        const float attack = std::min(1.0F, t / 0.005F);
        const float release = std::min(1.0F, (seconds - t) / 0.01F);
        const float env = attack * release * std::exp(-decay * t);
        const float phase = std::sin(kTwoPi * hz * t);
        // The square wave has a lower peak than the sine, 0.6 against 1, since it sounds louder at
        // the same peak.
        const float wave = square ? (phase >= 0.0F ? 0.6F : -0.6F) : phase;
        // Added, not assigned, so overlapping tones mix. Nothing is clamped here; the gains passed
        // in have to leave room for the sum.
        out[start + i] += gain * env * wave;
    }
}

// A short looping tune: bass on the beat and an arpeggio over four chords.
SoundClip music(bool menu) {
    SoundClip c;
    const float beat = menu ? 0.5F : 0.3F;
    const int progression[4][3] = {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}};  // I vi IV V
    const int root = menu ? -9 : -5;                                                 // C or E flat below A4
    // Four bars of four beats: 8 seconds for the menu tune, 4.8 for the other.
    const float length = beat * 16.0F;
    c.samples.assign(samplesOf(length), 0.0F);
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 4; ++step) {
            const float at = (static_cast<float>(bar) * 4.0F + static_cast<float>(step)) * beat;
            const int* chord = progression[bar];
            tone(c.samples, at, beat, noteHz(root + chord[0] - 12), 0.22F, 2.0F);
            // The first three steps climb the chord and the fourth repeats its first note an
            // octave up: 0, 4, 7, 12 in the first bar.
            const int note = chord[step % 3] + (step == 3 ? 12 : 0);
            tone(c.samples, at, beat * 0.5F, noteHz(root + note + 12), 0.12F, 5.0F, !menu);
            // The second half of the beat plays the next chord note more softly, between the main
            // notes.
            tone(c.samples, at + beat * 0.5F, beat * 0.5F, noteHz(root + chord[(step + 1) % 3] + 12), 0.09F, 6.0F);
        }
    }
    // Rounding in the start and length of the last tones could lengthen the buffer; cutting it
    // back keeps the loop exactly on the beat.
    c.samples.resize(samplesOf(length));
    return c;
}

}  // namespace

// The first matching group wins, so the order of the tests is part of the result: "truck_theme" is
// music, not a horn, and "button_horn" is a click. Words match anywhere in the name, whatever
// their case. "menu" counts only beside a music word, so "menu_open" ends as Other.
SoundKind SoundBank::classify(const std::string& clipName) {
    const std::string n = lowered(clipName);
    if (has(n, "music") || has(n, "theme") || has(n, "bgm") || has(n, "song")) {
        return has(n, "menu") ? SoundKind::MenuMusic : SoundKind::GameMusic;
    }
    if (has(n, "click") || has(n, "btn") || has(n, "button") || has(n, "tap")) return SoundKind::Click;
    if (has(n, "horn") || has(n, "truck")) return SoundKind::Horn;
    if (has(n, "checkpoint") || has(n, "check")) return SoundKind::Checkpoint;
    if (has(n, "coin") || has(n, "cash") || has(n, "money")) return SoundKind::Coin;
    if (has(n, "gem") || has(n, "diamond")) return SoundKind::Gem;
    return SoundKind::Other;
}

SoundClip SoundBank::synthesise(SoundKind kind) {
    SoundClip c;
    switch (kind) {
        case SoundKind::MenuMusic:
            return music(true);
        case SoundKind::GameMusic:
            return music(false);
        case SoundKind::Click:
            tone(c.samples, 0.0F, 0.05F, 1800.0F, 0.35F, 60.0F);
            break;
        case SoundKind::Horn:
            // Loops while held: whole cycles of both tones.
            tone(c.samples, 0.0F, 0.5F, 400.0F, 0.25F, 0.0F, true);
            // A decay of 0 makes the exponential factor 1, so the horn holds its level. Both tones
            // start at 0 and are summed, 200 and 250 cycles in the half second.
            tone(c.samples, 0.0F, 0.5F, 500.0F, 0.2F, 0.0F, true);
            break;
        case SoundKind::Checkpoint:
            tone(c.samples, 0.0F, 0.15F, noteHz(3), 0.35F, 8.0F);
            // Starts 0.03 seconds before the first note ends, so the two run into each other.
            tone(c.samples, 0.12F, 0.35F, noteHz(10), 0.35F, 6.0F);
            break;
        case SoundKind::Coin:
            tone(c.samples, 0.0F, 0.08F, noteHz(14), 0.3F, 10.0F, true);
            tone(c.samples, 0.07F, 0.3F, noteHz(19), 0.3F, 8.0F, true);
            break;
        case SoundKind::Gem:
            for (int i = 0; i < 4; ++i)
                tone(c.samples, 0.06F * static_cast<float>(i), 0.25F, noteHz(15 + 4 * i), 0.22F, 9.0F);
            break;
        case SoundKind::Other:
            tone(c.samples, 0.0F, 0.12F, 660.0F, 0.25F, 20.0F);
            break;
    }
    return c;
}

// The result is cached whichever way it was made. A file that failed to load is therefore not
// tried again, and one added later under a name already asked for goes unnoticed. Names are cached
// as written, with case. The map has no lock of its own.
std::shared_ptr<const SoundClip> SoundBank::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const SoundClip> made;
    std::error_code ec;
    const auto file = dir_ / (name + ".wav");
    // The error_code form of exists() reports a failed lookup as false instead of throwing.
    if (!dir_.empty() && std::filesystem::exists(file, ec)) made = load(file);
    if (!made) made = std::make_shared<const SoundClip>(synthesise(classify(name)));
    clips_[name] = made;
    return made;
}

std::shared_ptr<const SoundClip> SoundBank::load(const std::filesystem::path& file) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &wav, &data, &length) == nullptr) {
        logError("window: cannot read the sound " + file.string() + " (" + SDL_GetError() +
                 "); a made-up sound plays instead");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, kSampleRate) < 0) {
        SDL_FreeWAV(data);
        logError("window: the sound " + file.string() + " has a format that cannot be converted");
        return nullptr;
    }
    // SDL converts in place, and the data may grow on the way, by up to len_mult times; the buffer
    // needs that room from the start.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + length, buffer.begin());
    // The samples are in our own buffer now, so SDL's copy is freed before the conversion, and the
    // failure return below has nothing to release.
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        logError("window: converting the sound " + file.string() + " failed");
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    // len_cvt is filled in by the conversion, so when none was needed the length read from the
    // file counts.
    const int bytes = cvt.needed != 0 ? cvt.len_cvt : static_cast<int>(length);
    // The division drops an incomplete sample at the end.
    clip->samples.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
    return clip;
}

}  // namespace wh
