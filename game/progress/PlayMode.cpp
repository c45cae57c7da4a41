/*
 * Converts between PlayMode and the number stored under "Mode". Reads go through playModeFrom, so
 * a missing key (0) or an unknown number such as 7 becomes None.
 */
#include "game/progress/PlayMode.h"

#include "platform/prefs.h"

namespace wh {

namespace {
constexpr const char* kModeKey = "Mode";
}  // namespace

PlayMode playModeFrom(int value) {
    switch (value) {
        case 1:
            return PlayMode::Career;
        case 2:
            return PlayMode::FreeRoaming;
        case 3:
            return PlayMode::Flying;
        case 4:
            return PlayMode::Sandbox;
        default:
            return PlayMode::None;
    }
}

PlayMode storedPlayMode(const KeyValueStore& store) { return playModeFrom(store.getInt(kModeKey, 0)); }

// The cast writes the enum's own value, so those values must match the cases in playModeFrom.
void storePlayMode(KeyValueStore& store, PlayMode mode) { store.setInt(kModeKey, static_cast<int>(mode)); }

}  // namespace wh
