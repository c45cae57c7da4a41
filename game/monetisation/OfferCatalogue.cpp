/*
 * Keeps the step counters of the unlock offers and writes what a completed offer grants into the
 * progress store. Every grant with several writes runs inside one store transaction; the larger
 * ones call grantAllVehicles within their own, so the store's transactions have to nest. The
 * grants don't look at the counters: the caller checks complete or the result of addStep first.
 */
#include "game/monetisation/OfferCatalogue.h"

#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace wh {

namespace {

constexpr int kVehicleCount = 7;
constexpr int kMenuLevels = 10;
constexpr int kAllCareerLevels = 21;
constexpr int kAllFlyingLevels = 10;
constexpr int kEverythingCoins = 5000;
constexpr int kModeUnlocked = 2;

Qor_SecretData& progress() { return Qor_SecretData::Instance(); }
KeyValueStore& store() { return progress().store(); }

}  // namespace

int Offer::count(const KeyValueStore& store) const { return store.getInt(counterKey, 0); }

// Add stops at the int maximum, so a counter that keeps growing past completeAt can't wrap to a
// negative, incomplete count.
int Offer::addStep(KeyValueStore& store) const {
    const int next = Qor_SecretData::Add(count(store), 1);
    store.setInt(counterKey, next);
    return next;
}

void OfferCatalogue::grantAllVehicles() {
    store().transaction([] {
        for (int n = 0; n < kVehicleCount; ++n) store().setString(composedKey("UnlockedPlayer", {n}), "Purchased");
    });
}

void OfferCatalogue::grantRemoveAds() {
    store().transaction([] {
        // The stored flag is written whether or not the facade exists, so the grant survives a
        // press made without one.
        progress().checkAd(1);
        if (admanager* ads = admanager::instance.get()) {
            ads->RemoveAds(true);
        } else {
            logError("offers: no ad facade; ads go once the menu starts again");
        }
    });
}

void OfferCatalogue::grantMenuLevels() { progress().Mission(kMenuLevels); }

void OfferCatalogue::grantSelectionLevels() {
    store().transaction([] {
        progress().Mission(kAllCareerLevels);
        progress().MissionFlying(kAllFlyingLevels);
    });
}

void OfferCatalogue::grantEverythingVideo() {
    store().transaction([] {
        grantAllVehicles();
        progress().Mission(kMenuLevels);
        store().setInt("UnlockMode3", kModeUnlocked);
        store().setInt("UnlockMode4", kModeUnlocked);
        progress().checkAd(1);
    });
}

void OfferCatalogue::grantMenuEverything() {
    store().transaction([] {
        progress().Mission(kMenuLevels);
        grantAllVehicles();
    });
}

void OfferCatalogue::grantPanelEverything() {
    store().transaction([] {
        progress().Mission(kAllCareerLevels);
        grantAllVehicles();
    });
}

void OfferCatalogue::grantEverythingCheck() {
    store().transaction([] {
        // Three completes the vehicles offer (3 of 3) but is one under the levels offer's own 4;
        // it does meet kMenuLevelsCompleteAtStart.
        store().setInt(kAllLevels.counterKey, kEverythingCheckCount);
        store().setInt(kAllVehicles.counterKey, kEverythingCheckCount);
        progress().Mission(kMenuLevels);
        grantAllVehicles();
        progress().Coins(kEverythingCoins);  // the balance becomes 5000, nothing is added
    });
}

}  // namespace wh
