/*
 * Turns a run's time into stars, display text and a storage key, keeping no state.
 */
#include "game/mission/results/MissionRating.h"

#include <algorithm>

namespace wh {

int starsFor(double seconds, double par) {
    if (par <= 0.0) return 0;
    if (seconds <= par) return 3;
    return seconds <= par * kTwoStarPars ? 2 : 1;
}

std::string raceTimeText(int hundredths) {
    const int h = std::max(0, hundredths);
    // 7265 hundredths give 1 minute, 72 % 60 = 12 seconds and 65, so "1:12.65". Minutes are not
    // carried into hours: 360000 reads "60:00.00".
    const int minutes = h / 6000;
    const int seconds = h / 100 % 60;
    const int cents = h % 100;
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(minutes) + ":" + two(seconds) + "." + two(cents);
}

std::string bestTimeKey(PlayMode mode, int mission) {
    if (mission < 0) return {};
    if (mode == PlayMode::Career) return "BestTime" + std::to_string(mission);
    if (mode == PlayMode::Flying) return "BestTimeFlying" + std::to_string(mission);
    return {};
}

}  // namespace wh
