#pragma once
// Hearing the game without a sound card: OpenAL Soft's wave-file output,
// chosen by a config file that ALSOFT_CONF names, writes what the engine plays
// into a WAV file of this process, in real time. The file is read back once
// the engine (and with it the device) has closed.

#include <chrono>
#include <filesystem>
#include <vector>

#include "support/TestEngine.h"

namespace wh::test {

class WaveRecording {
public:
    static constexpr int kRate = 22050;

    // Points OpenAL Soft at the wave file; once per process, before any device opens.
    static void configure();
    static std::filesystem::path file();

    // False when the file is missing or not a 16-bit mono WAV.
    bool read();
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    // Root-mean-square level between two times (seconds from the device's opening).
    double loudness(double from, double to) const;
    // Level of one frequency (Goertzel), in the same units as loudness.
    double levelAt(double hz, double from, double to) const;
    // The strongest frequency between lo and hi, in steps of 1 Hz.
    double dominantHz(double from, double to, double lo, double hi) const;

private:
    std::vector<float> samples_;
};

// Runs frames of a sixtieth of a second, keeping pace with the wall clock
// (the wave output writes in real time), until seconds after start.
void playUntil(TestEngine& t, std::chrono::steady_clock::time_point start, double seconds);

}  // namespace wh::test
