/*
 * Runs the offers panel from counters in the key-value store. Each update reads them again and
 * refreshes labels, badges and buttons, so a reward counted by a static callback shows up without
 * any message to the panel. The unlock operations grant through OfferCatalogue once the counter is
 * complete; below that only unlockEverything asks for a video, whose reward adds a step. Coin
 * packs have counters of their own: buyPack asks for a video, packVideoEarned counts it, and a
 * payout sets the count back to zero.
 */
#include "game/monetisation/Qor_ShopManging.h"

#include <string>

#include "game/monetisation/OfferCatalogue.h"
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

// Reads the balance, adds with the limiting Add and writes the sum through the Coins setter, which
// also queues the notification of the balance listeners. A balance near the int maximum stops
// there instead of wrapping.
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

void Qor_ShopManging::activated() {
    const KeyValueStore& store = runtime().prefs();
    if (OfferCatalogue::kRemoveAds.complete(store))
        refs_.setInteractable(*this, ButtonRemoveAd, "ButtonRemoveAd", false);
    if (OfferCatalogue::kAllVehicles.complete(store))
        refs_.setInteractable(*this, ButtonAllPlyaer, "ButtonAllPlyaer", false);
    if (OfferCatalogue::kAllLevels.complete(store))
        refs_.setInteractable(*this, ButtonAllPlyaerlevel, "ButtonAllPlyaerlevel", false);
    if (OfferCatalogue::kEverything.complete(store)) refs_.setInteractable(*this, ButtonAll, "ButtonAll", false);
}

// State moves one way here: buttons are disabled and badges hidden, and nothing in this class
// turns them back on if a counter later falls below completeAt.
void Qor_ShopManging::update() {
    const KeyValueStore& store = runtime().prefs();
    if (OfferCatalogue::kRemoveAds.complete(store)) {
        refs_.setInteractable(*this, ButtonRemoveAd, "ButtonRemoveAd", false);
        // Without ads the all-vehicles badge goes too.
        refs_.setActive(*this, InAppRemove_, "InAppRemove_", false);
        refs_.setActive(*this, InAppPlAYER, "InAppPlAYER", false);
    }
    if (OfferCatalogue::kAllVehicles.complete(store)) {
        refs_.setActive(*this, InAppPlAYER, "InAppPlAYER", false);
        refs_.setInteractable(*this, ButtonAllPlyaer, "ButtonAllPlyaer", false);
    }
    if (OfferCatalogue::kAllLevels.complete(store)) {
        refs_.setActive(*this, InAppLevels, "InAppLevels", false);
        refs_.setInteractable(*this, ButtonAllPlyaerlevel, "ButtonAllPlyaerlevel", false);
    }
    if (OfferCatalogue::kEverything.complete(store)) {
        refs_.setActive(*this, InAppall, "InAppall", false);
        refs_.setInteractable(*this, ButtonAll, "ButtonAll", false);
    }
    refs_.setText(*this, RemoveAds, "RemoveAds", std::to_string(OfferCatalogue::kRemoveAds.count(store)));
    refs_.setText(*this, PlayerUN, "PlayerUN", std::to_string(OfferCatalogue::kAllVehicles.count(store)));
    refs_.setText(*this, LEVELSUN, "LEVELSUN", std::to_string(OfferCatalogue::kAllLevels.count(store)));
    refs_.setText(*this, allSUN, "allSUN", std::to_string(OfferCatalogue::kEverything.count(store)));
}

void Qor_ShopManging::removeAds() {
    // The whole remove-ads grant, so the press works even before the menu re-applies it.
    if (OfferCatalogue::kRemoveAds.complete(runtime().prefs())) OfferCatalogue::grantRemoveAds();
}

// Below the completing count a press does nothing. Above it the grant writes fixed values, so a
// second press in a row leaves the store as the first did.
void Qor_ShopManging::unlockAllLevels() {
    if (OfferCatalogue::kAllLevels.complete(runtime().prefs())) OfferCatalogue::grantMenuLevels();
}

void Qor_ShopManging::unlockAllPlayers() {
    if (OfferCatalogue::kAllVehicles.complete(runtime().prefs())) OfferCatalogue::grantAllVehicles();
}

void Qor_ShopManging::unlockEverything() {
    if (OfferCatalogue::kEverything.complete(runtime().prefs())) {
        OfferCatalogue::grantPanelEverything();
        // A completed offer ends here, so this button asks for no further video once the count is
        // reached.
        return;
    }
    if (admanager* ads = admanager::instance.get())
        ads->ShowRewardedVideAdGeneric(&Qor_ShopManging::everythingVideoEarned);
}

void Qor_ShopManging::everythingVideoEarned() {
    // Each earned video is one step of the everything offer; the step that
    // completes it grants at once.
    KeyValueStore& store = Qor_SecretData::Instance().store();
    // The step and the grant share one transaction, so a count of 5 isn't stored without what it
    // stands for. With 4 stored, addStep returns 5 and the grant runs in the same callback.
    store.transaction([&] {
        if (OfferCatalogue::kEverything.addStep(store) >= OfferCatalogue::kEverything.completeAt) {
            OfferCatalogue::grantPanelEverything();
        }
    });
}

void Qor_ShopManging::addCoins(int coins) {
    // Zero passes this check and rewrites the balance unchanged, which still notifies the
    // listeners.
    if (coins < 0) {
        logError("Qor_ShopManging: addCoins(" + std::to_string(coins) + ") on " + object().path() +
                 " would take coins away; the balance is left as it is");
        return;
    }
    payCoins(coins);
}

void Qor_ShopManging::HundredCoins() {
    // One video pays 100 coins straight away, with no counter in between; without the facade the
    // press does nothing.
    if (admanager* ads = admanager::instance.get()) ads->ShowRewardedVideAdGeneric([] { payCoins(kHundredPack); });
}

void Qor_ShopManging::ThousandCoins() { buyPack(kThousandKey, kThousandPack); }

void Qor_ShopManging::FiveThousandCoins() { buyPack(kFiveThousandKey, kFiveThousandPack); }

void Qor_ShopManging::buyPack(const char* key, int coins) {
    // Videos counted earlier but never paid out are paid on the next press.
    KeyValueStore& store = runtime().prefs();
    if (store.getInt(key, 0) >= kPackComplete) {
        // The counter and the payout it stands for commit as one.
        store.transaction([&] {
            // The count is cleared, not reduced by kPackComplete, so a stored 3 pays one pack just
            // as a stored 2 does.
            store.setInt(key, 0);
            payCoins(coins);
        });
        return;
    }
    if (admanager* ads = admanager::instance.get()) {
        // The lambda keeps key as a bare pointer, so the text must outlive the video; the two
        // constants passed in are string literals and do.
        ads->ShowRewardedVideAdGeneric([key, coins] { packVideoEarned(key, coins); });
    }
}

// The first video makes 0 + 1 = 1, which is below 2 and is stored. The second makes 1 + 1 = 2, so
// the counter goes back to 0 and the pack is paid in one transaction; the 2 itself is never
// written here.
void Qor_ShopManging::packVideoEarned(const char* key, int coins) {
    KeyValueStore& store = Qor_SecretData::Instance().store();
    const int counter = Qor_SecretData::Add(store.getInt(key, 0), 1);
    if (counter < kPackComplete) {
        store.setInt(key, counter);
        return;
    }
    store.transaction([&] {
        store.setInt(key, 0);
        payCoins(coins);
    });
}

}  // namespace wh
