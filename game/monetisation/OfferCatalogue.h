#pragma once
// The four rewarded-video unlock offers in one place: the counter each one
// keeps, the count at which it is complete, and what each screen grants.
// Every screen that shows, counts or grants an offer goes through here.

namespace wh {

class KeyValueStore;

// One offer: the stored count of its earned videos and the count that completes it.
struct Offer {
    const char* counterKey;
    int completeAt;

    int count(const KeyValueStore& store) const;
    bool complete(const KeyValueStore& store) const { return count(store) >= completeAt; }
    // Counts one more step and returns the new count.
    int addStep(KeyValueStore& store) const;
};

struct OfferCatalogue {
    static constexpr Offer kRemoveAds{"removeads_", 5};
    static constexpr Offer kAllVehicles{"UnLockAllPlayers_", 3};
    // Two counts per earned video, so two videos.
    static constexpr Offer kAllLevels{"UnLockAlllevels_", 4};
    static constexpr Offer kEverything{"UnLockAll_", 5};
    // The menu's start takes the level count the everything check stores as complete.
    static constexpr int kMenuLevelsCompleteAtStart = 3;
    // What the everything check leaves in the level and vehicle counters.
    static constexpr int kEverythingCheckCount = 3;

    // The grants. Each commits as one, so a stopped run keeps all of it or none.
    // "Purchased" under "UnlockedPlayer0" to "UnlockedPlayer6".
    static void grantAllVehicles();
    // "removeads" 1 and the ad facade's own remove-ads switch.
    static void grantRemoveAds();
    // The menu's and the panel's levels: career missions up to 10.
    static void grantMenuLevels();
    // The level selection's levels: every career and flying level, and nothing else.
    static void grantSelectionLevels();
    // The menu's everything video: vehicles, levels, both modes, no ads.
    static void grantEverythingVideo();
    // The menu's completed everything offer: levels and vehicles.
    static void grantMenuEverything();
    // The panel's completed everything offer: every career level and vehicles.
    static void grantPanelEverything();
    // The menu's everything check: levels, vehicles, a balance of 5000 and two counters set back to 3.
    static void grantEverythingCheck();
};

}  // namespace wh
