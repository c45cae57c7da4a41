#pragma once
// The play modes, as level selection stores them under "Mode" and the
// gameplay scenes read them back. The stored number is the mode's value;
// a number that names no mode (or no number at all) is None, for which a
// gameplay scene sets nothing up.

namespace wh {

class KeyValueStore;

enum class PlayMode {
    None = 0,
    Career = 1,
    FreeRoaming = 2,
    Flying = 3,
    // The chosen vehicle at the free-roaming start and no mission.
    Sandbox = 4,
};

// The mode a stored or authored number stands for.
PlayMode playModeFrom(int value);

// The mode stored under "Mode", read afresh.
PlayMode storedPlayMode(const KeyValueStore& store);
void storePlayMode(KeyValueStore& store, PlayMode mode);

}  // namespace wh
