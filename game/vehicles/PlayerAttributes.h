#pragma once
// One vehicle of the showroom list: its model, stat bars, price and lock state.

#include <string>

#include "platform/handle.h"
#include "platform/objects.h"

namespace wh {

struct PlayerAttributes {
    int playerID = 0;  // forms "UnlockedPlayer" + id
    Handle<SceneObject> PlayerObject;
    int Speed = 0;         // 0..100
    int Health = 0;        // 0..100, the handling bar
    int Acceleration = 0;  // 0..100
    bool Locked = false;   // re-read from the store at each refresh, except for the first entry
    bool UnlockThroughGems = false;
    bool UnlockThroughWatchVideo = false;
    bool UnlockThroughCoins = false;  // tested before UnlockThroughGems
    int CoinsPrice = 0;               // in coins, or in gems for a gem vehicle
    std::string playerStats;

    template <class V>
    void fields(V& v) {
        v("playerID", playerID);
        v("PlayerObject", PlayerObject);
        v("Speed", Speed);
        v("Health", Health);
        v("Acceleration", Acceleration);
        v("Locked", Locked);
        v("UnlockThroughGems", UnlockThroughGems);
        v("UnlockThroughWatchVideo", UnlockThroughWatchVideo);
        v("UnlockThroughCoins", UnlockThroughCoins);
        v("CoinsPrice", CoinsPrice);
        v("playerStats", playerStats);
    }
};

}  // namespace wh
