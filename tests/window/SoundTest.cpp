// Sound: which made-up sound a clip name gets, WAV files of the content, and
// the mixer following the scene's audio sources, one-shots, the listener
// volume and pause.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/window/SoundMixer.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Tests sound as plain numbers. SoundBank is asked which kind a name gets, what samples each kind
// yields and how a WAV file on disk takes their place. SoundMixer is then driven by a scene: a
// test changes a source or the listener, calls sync to bring the mixer up to date, and lets
// loudness() mix the next stretch into a buffer and measure it. Mixing moves the sound forward, so
// the order of sync and loudness calls is part of each test.
TEST(SoundBankTest, ClipNamesChooseTheirSound) {
    // Case, underscores and extra words around the key word must not matter: BtnClick and click
    // give the same kind. A name that matches nothing gets Other.
    const std::pair<const char*, SoundKind> cases[] = {
        {"MenuMusic", SoundKind::MenuMusic},
        {"menu_music_loop", SoundKind::MenuMusic},
        {"GamePlayMusic", SoundKind::GameMusic},
        {"BtnClick", SoundKind::Click},
        {"click", SoundKind::Click},
        {"Horn", SoundKind::Horn},
        {"TruckHorn", SoundKind::Horn},
        {"CheckPoint", SoundKind::Checkpoint},
        {"coin_pickup", SoundKind::Coin},
        {"Gem", SoundKind::Gem},
        {"whoosh", SoundKind::Other},
        {"", SoundKind::Other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(SoundBank::classify(name), kind) << name;
}

TEST(SoundBankTest, EverySoundIsAudibleAndWithinRange) {
    for (const SoundKind kind : {SoundKind::MenuMusic, SoundKind::GameMusic, SoundKind::Click, SoundKind::Horn,
                                 SoundKind::Checkpoint, SoundKind::Coin, SoundKind::Gem, SoundKind::Other}) {
        const SoundClip clip = SoundBank::synthesise(kind);
        ASSERT_FALSE(clip.samples.empty()) << static_cast<int>(kind);
        // The largest absolute sample. The lower bound rules out silence, the upper one keeps the
        // clip within full scale, so that it does not clip by itself.
        float peak = 0.0F;
        for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05F) << static_cast<int>(kind);
        EXPECT_LE(peak, 1.0F) << static_cast<int>(kind);
        // Clips have one channel, so samples divided by rate gives seconds.
        const double seconds = static_cast<double>(clip.samples.size()) / SoundBank::kSampleRate;
        if (SoundBank::isMusic(kind)) {
            EXPECT_GT(seconds, 3.0) << "music is a loop of some length";
        } else {
            EXPECT_LT(seconds, 1.0) << "effects are short";
        }
    }
}

// Writes the 44-byte header of a mono 16-bit PCM file, then the samples. Numbers go out as they
// lie in memory, which matches the format on a little-endian machine.
void writeWav(const std::filesystem::path& file, int rate, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header plus the
    // data. 2205 samples are 4410 bytes, giving 4446.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes a sample, so 22050 Hz gives 44100.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(SoundBankTest, WavFileOfTheContentReplacesTheMadeUpSound) {
    TestEngine t;
    const auto dir = t.contentDir() / "sounds";
    std::filesystem::create_directories(dir);
    writeWav(dir / "coin.wav", 22050, std::vector<std::int16_t>(2205, 16000));  // a tenth of a second
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // bank looks for it.
    std::ofstream(dir / "Gem.wav") << "not a sound";
    SoundBank bank(dir);
    const auto coin = bank.clip("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(static_cast<double>(coin->samples.size()), 4410.0, 50.0) << "resampled to the mixer's rate";
    // All samples written are equal, so resampling should keep the level, about 0.488, and index
    // 2000 lies far from both ends.
    EXPECT_NEAR(coin->samples[2000], 16000.0F / 32768.0F, 0.02F);
    EXPECT_EQ(bank.clip("coin"), coin) << "loaded once";
    const auto gem = bank.clip("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->samples.size(), SoundBank::synthesise(SoundKind::Gem).samples.size())
        << "a broken file falls back to the made-up sound";
}

// Root mean square of the next frames, one float a frame. The default of 4410 is a tenth of a
// second, and each call uses up that much of the playing sounds.
float loudness(SoundMixer& mixer, int frames = 4410) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames);
    double sum = 0.0;
    for (float s : out) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / frames));
}

class MixerTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so t must stay above mixer, whose folder comes from
    // it.
    MixerTest() : mixer(t.contentDir() / "sounds") {}
    SoundSource& source(const std::string& name, const std::string& clip, bool loop) {
        auto& o = t.object(name);
        auto& s = o.addComponent<SoundSource>();
        s.clip = AudioClip{clip};
        s.loop = loop;
        // Clip and loop are set first, so the refresh meets a finished source.
        t.engine().tree().refresh(o);
        return s;
    }
    TestEngine t;
    SoundMixer mixer;
};

TEST_F(MixerTest, MusicPlaysWhileItsSourceIsActiveAtTheListenerVolume) {
    SoundSource& music = source("Music", "MenuMusic", true);
    mixer.sync(t.engine());
    const float full = loudness(mixer);
    EXPECT_GT(full, 0.01F);

    t.audio().setListenerVolume(0.5F);
    mixer.sync(t.engine());
    const float half = loudness(mixer);
    EXPECT_GT(half, 0.0F);
    // Not compared with exactly half: the second measurement hears a later stretch of the music,
    // which may be louder or softer by itself.
    EXPECT_LT(half, full * 0.8F);

    t.audio().setListenerPaused(true);
    mixer.sync(t.engine());
    EXPECT_EQ(loudness(mixer), 0.0F) << "a paused listener hears nothing";
    t.audio().setListenerPaused(false);
    mixer.sync(t.engine());
    EXPECT_GT(loudness(mixer), 0.0F);

    music.object().setActive(false);
    mixer.sync(t.engine());
    EXPECT_EQ(loudness(mixer), 0.0F);
    // The voice is gone, not merely silent.
    EXPECT_EQ(mixer.voiceCount(), 0U);
}

TEST_F(MixerTest, SourceThatDoesNotLoopPlaysOnceEachTimeItIsActivated) {
    SoundSource& horn = source("Checkpoint", "CheckPoint", false);
    mixer.sync(t.engine());
    EXPECT_GT(loudness(mixer), 0.0F);
    for (int i = 0; i < 20; ++i) loudness(mixer);  // two seconds: long over
    mixer.sync(t.engine());
    EXPECT_EQ(loudness(mixer), 0.0F) << "it does not start again while still active";
    horn.object().setActive(false);
    // This sync lets the mixer see the source switched off. Without it, off and on would both
    // happen between two syncs.
    mixer.sync(t.engine());
    horn.object().setActive(true);
    mixer.sync(t.engine());
    EXPECT_GT(loudness(mixer), 0.0F) << "activated again, it plays again";
}

TEST_F(MixerTest, OneShotsPlayOnceAndAreDroppedWhilePaused) {
    SoundSource& handler = source("Sound", "", true);
    handler.playOneShot(AudioClip{"coin"});
    mixer.sync(t.engine());
    EXPECT_EQ(mixer.voiceCount(), 1U);
    EXPECT_GT(loudness(mixer), 0.0F);
    // With the call above this makes 1.1 seconds, past the one second that effects stay under. The
    // voice must then be dropped by mixing alone, as no sync comes between.
    for (int i = 0; i < 10; ++i) loudness(mixer);
    EXPECT_EQ(mixer.voiceCount(), 0U);
    mixer.sync(t.engine());
    EXPECT_EQ(mixer.voiceCount(), 0U) << "taken once";

    t.audio().setListenerPaused(true);
    handler.playOneShot(AudioClip{"click"});
    // The sync during the pause takes the click and discards it, so the one after the pause finds
    // nothing to play.
    mixer.sync(t.engine());
    t.audio().setListenerPaused(false);
    mixer.sync(t.engine());
    EXPECT_EQ(loudness(mixer), 0.0F) << "not kept for later";
}

}  // namespace
}  // namespace wh::test
