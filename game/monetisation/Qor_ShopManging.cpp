/*
 * Runs the shop panel from counters in the key-value store. Four offer counters decide which
 * buttons are disabled, which badges are hidden and what the labels say, while the unlock methods
 * apply a grant once its counter is complete. Presses that need a video only ask the ad manager
 * for one; the counting and paying happen later, in the callback. Coin pack counters return to 0
 * when paid, whereas offer counters keep their value as the lasting record of the unlock. A
 * counter and the grant it earns are written in one transaction.
 */
#include "game/monetisation/Qor_ShopManging.h"

#include <algorithm>

#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr int kHundredPack = 100;
constexpr int kThousandPack = 1000;
constexpr int kFiveThousandPack = 5000;
// The panel's everything grant opens every career level.
constexpr int kEverythingMission = 21;
constexpr int kAllLevelsMission = 10;

// Reads the balance, adds to it and writes it back. Callers that also reset a counter put this
// call inside their transaction, so the coins and the reset cannot come apart.
void payCoins(int coins) {
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.Coins(Qor_SecretData::Add(data.Coins(), coins));
}

}  // namespace

void Qor_ShopManging::operations(OperationList<Qor_ShopManging>& op) {
    op("removeAds", &Qor_ShopManging::removeAds);
    op("unlockAllLevels", &Qor_ShopManging::unlockAllLevels);
    op("unlockAllPlayers", &Qor_ShopManging::unlockAllPlayers);
    op("unlockEverything", &Qor_ShopManging::unlockEverything);
    op("addCoins", &Qor_ShopManging::addCoins);
    op("HundredCoins", &Qor_ShopManging::HundredCoins);
    op("ThousandCoins", &Qor_ShopManging::ThousandCoins);
    op("FiveThousandCoins", &Qor_ShopManging::FiveThousandCoins);
}

// Locks the finished offers as soon as the panel opens, before the first update. Nothing in this
// class makes a button interactable again.
void Qor_ShopManging::activated() {
    const KeyValueStore& store = runtime().prefs();
    if (store.getInt(kRemoveAdsCounterKey, 0) >= kRemoveAdsComplete) disable(ButtonRemoveAd, "ButtonRemoveAd");
    if (store.getInt(kPlayersCounterKey, 0) >= kPlayersComplete) disable(ButtonAllPlyaer, "ButtonAllPlyaer");
    if (store.getInt(kLevelsCounterKey, 0) >= kLevelsComplete) disable(ButtonAllPlyaerlevel, "ButtonAllPlyaerlevel");
    if (store.getInt(kEverythingCounterKey, 0) >= kEverythingComplete) disable(ButtonAll, "ButtonAll");
}

// The counters are read afresh each frame, so a step earned while the panel is open shows without
// reopening it. Hiding and disabling go one way: a counter that falls back does not restore its
// badge or button.
void Qor_ShopManging::update() {
    const KeyValueStore& store = runtime().prefs();
    const int removeAdsCount = store.getInt(kRemoveAdsCounterKey, 0);
    const int playersCount = store.getInt(kPlayersCounterKey, 0);
    const int levelsCount = store.getInt(kLevelsCounterKey, 0);
    const int everythingCount = store.getInt(kEverythingCounterKey, 0);
    if (removeAdsCount >= kRemoveAdsComplete) {
        disable(ButtonRemoveAd, "ButtonRemoveAd");
        // Without ads the all-vehicles badge goes too.
        hide(InAppRemove_, "InAppRemove_");
        hide(InAppPlAYER, "InAppPlAYER");
    }
    if (playersCount >= kPlayersComplete) {
        hide(InAppPlAYER, "InAppPlAYER");
        disable(ButtonAllPlyaer, "ButtonAllPlyaer");
    }
    if (levelsCount >= kLevelsComplete) {
        hide(InAppLevels, "InAppLevels");
        disable(ButtonAllPlyaerlevel, "ButtonAllPlyaerlevel");
    }
    if (everythingCount >= kEverythingComplete) {
        hide(InAppall, "InAppall");
        disable(ButtonAll, "ButtonAll");
    }
    // The labels show the raw counts, which are not capped at the completing value.
    show(RemoveAds, removeAdsCount, "RemoveAds");
    show(PlayerUN, playersCount, "PlayerUN");
    show(LEVELSUN, levelsCount, "LEVELSUN");
    show(allSUN, everythingCount, "allSUN");
}

void Qor_ShopManging::removeAds() {
    if (runtime().prefs().getInt(kRemoveAdsCounterKey, 0) < kRemoveAdsComplete) return;
    // The whole remove-ads grant, so the press works even before the menu re-applies it.
    runtime().prefs().transaction([] {
        // The stored flag is set with or without an ad manager; only the second step needs one.
        Qor_SecretData::Instance().checkAd(1);
        if (admanager* ads = admanager::instance.get()) ads->RemoveAds(true);
    });
}

void Qor_ShopManging::unlockAllLevels() {
    // Below the completing count the press does nothing. Above it, each press writes the same
    // mission number again, so repeating it adds nothing.
    if (runtime().prefs().getInt(kLevelsCounterKey, 0) < kLevelsComplete) return;
    Qor_SecretData::Instance().Mission(kAllLevelsMission);
}

void Qor_ShopManging::unlockAllPlayers() {
    if (runtime().prefs().getInt(kPlayersCounterKey, 0) < kPlayersComplete) return;
    grantAllPlayers(runtime().prefs());
}

void Qor_ShopManging::unlockEverything() {
    // A completed offer is granted again without a video. Otherwise the press changes no counter
    // itself, and without an ad manager it has no effect.
    if (runtime().prefs().getInt(kEverythingCounterKey, 0) >= kEverythingComplete) {
        grantEverything();
        return;
    }
    if (admanager* ads = admanager::instance.get())
        ads->ShowRewardedVideAdGeneric(&Qor_ShopManging::everythingVideoEarned);
}

void Qor_ShopManging::everythingVideoEarned() {
    // Each earned video is one step of the everything offer; the step that
    // completes it grants at once.
    KeyValueStore& store = Qor_SecretData::Instance().store();
    const int counter = Qor_SecretData::Add(store.getInt(kEverythingCounterKey, 0), 1);
    // Counter and grant commit together, so a complete count is not stored without its unlocks.
    // The counter is not reset, because update and unlockEverything read it later to recognise the
    // finished offer.
    store.transaction([&] {
        store.setInt(kEverythingCounterKey, counter);
        if (counter >= kEverythingComplete) grantEverything();
    });
}

void Qor_ShopManging::grantEverything() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    // This transaction runs inside the one in everythingVideoEarned, and grantAllPlayers opens
    // another within it, so the store has to accept nested transactions.
    data.store().transaction([&] {
        data.Mission(kEverythingMission);
        grantAllPlayers(data.store());
    });
}

void Qor_ShopManging::grantAllPlayers(KeyValueStore& store) {
    store.transaction([&] {
        // Writes every index from 0 to kVehicleCount - 1 without reading the old value, so
        // vehicles already owned are simply marked again.
        for (int n = 0; n < kVehicleCount; ++n) store.setString(composedKey("UnlockedPlayer", {n}), "Purchased");
    });
}

void Qor_ShopManging::addCoins(int coins) {
    // Only negative amounts are refused; zero goes on to payCoins.
    if (coins < 0) {
        logError("Qor_ShopManging: addCoins(" + std::to_string(coins) + ") on " + object().path() +
                 " would take coins away; the balance is left as it is");
        return;
    }
    payCoins(coins);
}

void Qor_ShopManging::HundredCoins() {
    // This pack has no counter: each earned video pays its 100 coins at once.
    if (admanager* ads = admanager::instance.get()) ads->ShowRewardedVideAdGeneric([] { payCoins(kHundredPack); });
}

void Qor_ShopManging::ThousandCoins() { buyPack(kThousandKey, kThousandPack); }

void Qor_ShopManging::FiveThousandCoins() { buyPack(kFiveThousandKey, kFiveThousandPack); }

void Qor_ShopManging::buyPack(const char* key, int coins) {
    // Videos counted earlier but never paid out are paid on the next press.
    KeyValueStore& store = runtime().prefs();
    // A full counter pays one pack without a video and returns to 0, so any count beyond
    // kPackComplete is dropped, not carried over.
    if (store.getInt(key, 0) >= kPackComplete) {
        // The counter and the payout it stands for commit as one.
        store.transaction([&] {
            store.setInt(key, 0);
            payCoins(coins);
        });
        return;
    }
    if (admanager* ads = admanager::instance.get()) {
        // The callback captures the key and the amount but not this component, so it does not
        // depend on the panel still existing. The key is copied as a pointer and must therefore
        // point to text that outlives the video.
        ads->ShowRewardedVideAdGeneric([key, coins] { packVideoEarned(key, coins); });
    }
}

void Qor_ShopManging::packVideoEarned(const char* key, int coins) {
    KeyValueStore& store = Qor_SecretData::Instance().store();
    const int counter = Qor_SecretData::Add(store.getInt(key, 0), 1);
    // A count still short of kPackComplete is just stored. The video that reaches it stores 0
    // instead and pays, so for the thousand pack the last video brings all 1000 coins and the
    // earlier ones bring none.
    if (counter < kPackComplete) {
        store.setInt(key, counter);
        return;
    }
    store.transaction([&] {
        store.setInt(key, 0);
        payCoins(coins);
    });
}

// An unset reference is reported and skipped here, as in hide and show, so one gap in the panel
// does not stop the remaining controls from updating.
void Qor_ShopManging::disable(const Handle<Button>& button, const char* field) {
    if (Button* b = button.get()) {
        b->interactable = false;
    } else {
        reportMissing(field);
    }
}

void Qor_ShopManging::hide(const Handle<SceneObject>& object, const char* field) {
    if (SceneObject* o = object.get()) {
        o->setActive(false);
    } else {
        reportMissing(field);
    }
}

void Qor_ShopManging::show(const Handle<Label>& label, int value, const char* field) {
    if (Label* l = label.get()) {
        l->text = std::to_string(value);
    } else {
        reportMissing(field);
    }
}

void Qor_ShopManging::reportMissing(const char* field) { refs_.report(*this, field, "is not set; skipped"); }

}  // namespace wh
