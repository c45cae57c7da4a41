/*
 * Turns the sound a test plays into numbers it can check. configure() directs OpenAL Soft to a
 * wave file, playUntil() runs frames in real time while it is written, and read() loads the
 * samples that the measuring methods share. Configuration has to come before the device opens, and
 * reading after it closes, when the file is complete.
 */
#include "engine/sound/WaveRecording.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <thread>

namespace wh::test {

// The process id keeps test programs running at the same time from writing to one file; within a
// process the path stays the same.
std::filesystem::path WaveRecording::file() {
    return std::filesystem::temp_directory_path() / ("wheelhouse-wave-" + std::to_string(::getpid()) + ".wav");
}

void WaveRecording::configure() {
    // A static initializer runs once per process, so later fixtures reuse the same configuration.
    static const bool done = [] {
        const auto conf =
            std::filesystem::temp_directory_path() / ("wheelhouse-wave-" + std::to_string(::getpid()) + ".conf");
        std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=" << kRate
                            << "\nchannels=mono\nsample-type=int16\n[wave]\nfile=" << file().string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        return true;
    }();
    (void)done;
}

// Walks the RIFF chunks after the 12-byte header. Samples are accepted only after a format chunk
// showing 16-bit mono at kRate; otherwise the result is false and no samples are kept.
bool WaveRecording::read() {
    std::ifstream in(file(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    std::size_t at = 12;
    bool mono16 = false;
    samples_.clear();
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const char* body = bytes.data() + at + 8;
        const std::size_t avail = bytes.size() - at - 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && avail >= 16) {
            std::uint16_t channels = 0;
            std::uint16_t bits = 0;
            std::uint32_t rate = 0;
            std::memcpy(&channels, body + 2, 2);
            std::memcpy(&rate, body + 4, 4);
            std::memcpy(&bits, body + 14, 2);
            mono16 = channels == 1 && bits == 16 && rate == kRate;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && mono16) {
            // The declared size may exceed what the file holds, so the bytes present set the
            // limit, and an odd last byte is dropped.
            const std::size_t n = std::min<std::size_t>(size, avail) / 2;
            samples_.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::int16_t s = 0;
                std::memcpy(&s, body + 2 * i, 2);
                samples_[i] = static_cast<float>(s) / 32768.0F;
            }
            return true;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1U);
    }
    return false;
}

namespace {
struct Span {
    std::size_t begin;
    std::size_t end;
};
// Times before the start become index 0 and times past the end become size, so a range wholly
// outside the recording is empty and measures as 0.
Span span(double from, double to, std::size_t size) {
    const auto clampIndex = [&](double s) {
        return std::min(size, static_cast<std::size_t>(std::max(0.0, s * WaveRecording::kRate)));
    };
    return {clampIndex(from), clampIndex(to)};
}
}  // namespace

double WaveRecording::loudness(double from, double to) const {
    const Span s = span(from, to, samples_.size());
    if (s.end <= s.begin) return 0.0;
    double sum = 0.0;
    for (std::size_t i = s.begin; i < s.end; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
    return std::sqrt(sum / static_cast<double>(s.end - s.begin));
}

// Goertzel's algorithm: a two-term recurrence tuned to hz gathers the energy at that one frequency
// without a full transform.
double WaveRecording::levelAt(double hz, double from, double to) const {
    const Span s = span(from, to, samples_.size());
    if (s.end <= s.begin) return 0.0;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = s.begin; i < s.end; ++i) {
        const double s0 = samples_[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // For a sine of amplitude 0.5 over n samples this is about (0.5 n / 2) squared, so the result
    // is near 0.354.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude a reads as a / sqrt(2), like its loudness.
    return std::sqrt(2.0 * power) / static_cast<double>(s.end - s.begin);
}

// Tries every whole step from lo to hi, one pass over the samples each: 20 to 400 takes 381
// passes. Only a strictly higher level replaces the best, so ties keep the lower note and silence
// returns lo.
double WaveRecording::dominantHz(double from, double to, double lo, double hi) const {
    double best = lo;
    double bestLevel = -1.0;
    for (double hz = lo; hz <= hi; hz += 1.0) {
        const double level = levelAt(hz, from, to);
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

// The end is measured from start, not from the call, so successive calls do not add up their
// overruns; an end already past runs no frame.
void playUntil(TestEngine& t, std::chrono::steady_clock::time_point start, double seconds) {
    constexpr float kFrame = 1.0F / 60.0F;
    const auto end =
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    auto next = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        t.frame(kFrame);
        // Advancing the schedule rather than the current time lets short frames make up for a slow
        // one.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(kFrame));
        std::this_thread::sleep_until(next);
    }
}

}  // namespace wh::test
