#pragma once
// The game's sounds by clip name: a WAV file in content/sounds when there is
// one (NAME.wav), otherwise a small synthesised sound chosen by what the name
// says (music, click, horn, checkpoint, coin, gem; anything else a soft blip).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wh {

enum class SoundKind { MenuMusic, GameMusic, Click, Horn, Checkpoint, Coin, Gem, Other };

struct SoundClip {
    std::vector<float> samples;  // mono, kSampleRate
};

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;

    explicit SoundBank(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}

    static SoundKind classify(const std::string& clipName);
    static bool isMusic(SoundKind kind) { return kind == SoundKind::MenuMusic || kind == SoundKind::GameMusic; }
    static SoundClip synthesise(SoundKind kind);

    // Loaded or made once per name.
    std::shared_ptr<const SoundClip> clip(const std::string& name);

private:
    std::shared_ptr<const SoundClip> load(const std::filesystem::path& file);

    std::filesystem::path dir_;
    std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
};

}  // namespace wh
