#pragma once
// How well a completed mission went: its time against the mission's own par,
// as one to three stars, and the best time kept for it in the store.

#include <string>

#include "game/progress/PlayMode.h"

namespace wh {

// A time within this many pars still earns two stars.
inline constexpr double kTwoStarPars = 1.5;

// Three stars at or under par, two within kTwoStarPars of it, one beyond;
// none when the mission has no par (0 or less).
int starsFor(double seconds, double par);

// Hundredths of a second as "m:ss.cc" ("1:05.40"); negative reads as 0.
std::string raceTimeText(int hundredths);

// The store key of the best time of mission index in mode: "BestTime" then
// the index for a career mission, "BestTimeFlying" then the index for a flying
// course; empty for the modes that complete nothing.
std::string bestTimeKey(PlayMode mode, int mission);

}  // namespace wh
