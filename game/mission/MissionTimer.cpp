#include "game/mission/MissionTimer.h"

#include <algorithm>
#include <limits>

#include "game/mission/Qor_GameHandler.h"

namespace wh {

namespace {

// At least two digits, zero-padded.
std::string padded(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

// Truncates toward zero, stopping at the 32-bit limits instead of overflowing.
int truncatedSeconds(float value) {
    constexpr float kLimit = 2147483648.0F;  // 2^31, exact as a float
    if (value >= kLimit) return std::numeric_limits<int>::max();
    if (value <= -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string MissionTimer::clockText(int minutes, int seconds) { return padded(minutes) + ":" + padded(seconds); }

bool MissionTimer::tick() {
    Qor_GameHandler& h = handler_;
    if (h.TimerPaused) return false;
    if (h.MissionTime >= 0.0F) h.MissionTime -= 1.0F;
    // The clock shows no time below zero: the tick after the limit would read "00:-01".
    const int t = std::max(0, truncatedSeconds(h.MissionTime));
    h.minutes = t / 60;
    h.seconds = t % 60;
    h.time = clockText(h.minutes, h.seconds);
    show();
    if (h.MissionTime > 0.0F && h.MissionTime <= kHurryUpSeconds) {
        if (Label* label = h.Game_Elements.Timer_txt.get()) label->color = Color{1.0F, 0.0F, 0.0F, 1.0F};
        return false;
    }
    return h.MissionTime == 0.0F;
}

void MissionTimer::show() {
    Qor_GameHandler& h = handler_;
    // times mirrors what the clock shows.
    if (Label* label = refs_.need(h, h.Game_Elements.Timer_txt, "Game_Elements.Timer_txt")) {
        label->text = h.time;
        refs_.setText(h, h.times, "times", label->text);
    } else {
        refs_.setText(h, h.times, "times", h.time);
    }
}

}  // namespace wh
