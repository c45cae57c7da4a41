/*
 * Shows a vehicle model's tyres, spoiler and decal by switching scene objects on and off, and
 * keeps the choices in the preference store under the vehicle's playerID. Activation shows what is
 * stored, an update call previews an active id without storing it, and a buy call shows the id
 * first and stores it only if the model has it. The update and buy calls take no argument, so the
 * matching active id must be set beforehand. Tyres must exist on every wheel position and fall
 * back to item 0, while spoilers and decals fall back to none.
 */
#include "game/vehicles/Qor_ModelUpdation.h"

#include <string>

#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/PaintPalette.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr const char* kTyresKey = "PlayerTyres";
constexpr const char* kSpoilersKey = "PlayerSpoilers";
constexpr const char* kDecalsKey = "PlayerDecals";
// The three keys above hold one current item id per vehicle. These three hold one flag per vehicle
// and item, so several items of a category can be owned while one is fitted.
constexpr const char* kTyreOwnedKey = "tyrePurchased";
constexpr const char* kSpoilerOwnedKey = "spoilerPurchased";
constexpr const char* kDecalOwnedKey = "decalsPurchased";
constexpr int kOwned = 2;

// The sign is tested before the cast because a negative id would wrap to a huge unsigned value. An
// empty list has no valid id.
bool inRange(const std::vector<Handle<SceneObject>>& items, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < items.size();
}

}  // namespace

Handle<Qor_ModelUpdation> Qor_ModelUpdation::instance;

void Qor_ModelUpdation::operations(OperationList<Qor_ModelUpdation>& op) {
    op("checkTyres", &Qor_ModelUpdation::checkTyres);
    op("checkSpoilers", &Qor_ModelUpdation::checkSpoilers);
    op("checkDecals", &Qor_ModelUpdation::checkDecals);
    op("updateTyres", &Qor_ModelUpdation::updateTyres);
    op("updateSpoilers", &Qor_ModelUpdation::updateSpoilers);
    op("updateDecals", &Qor_ModelUpdation::updateDecals);
    op("buyTyres", &Qor_ModelUpdation::buyTyres);
    op("buySpoilers", &Qor_ModelUpdation::buySpoilers);
    op("buyDecals", &Qor_ModelUpdation::buyDecals);
}

void Qor_ModelUpdation::activated() {
    // The garage works on the model shown last, so activation, not creation,
    // decides which component is the instance.
    instance = handle<Qor_ModelUpdation>();
    checkTyres();
    checkSpoilers();
    checkDecals();
    // The paint materials start from their authored colours on every run, so
    // the stored colour is put back as the parts are.
    if (PaintPalette* palette = runtime().scenes().findComponent<PaintPalette>()) {
        palette->applyStored(playerID, defaultColor);
    }
}

bool Qor_ModelUpdation::hasTyre(int id) const {
    // With no wheels the loop below would find nothing to object to and accept any id, so this
    // case is refused first.
    if (tyres.empty()) return false;
    for (const TyresModel& wheel : tyres) {
        // One short wheel list is enough to refuse the id: with lists of 4, 4 and 3 models, id 3
        // fails on the third, whose last id is 2.
        if (!inRange(wheel.Models, id)) return false;
    }
    return true;
}

bool Qor_ModelUpdation::hasSpoiler(int id) const { return inRange(spoilers, id); }

bool Qor_ModelUpdation::hasDecal(int id) const { return inRange(decals, id); }

void Qor_ModelUpdation::reportMissing(const char* category, int index) const {
    logError("Qor_ModelUpdation on " + object().path() + ": " + category + " entry " + std::to_string(index) +
             " is not set; skipped");
}

// Tyres.

bool Qor_ModelUpdation::showTyres(int id, const char* why) {
    // The check comes before anything is hidden, so a refused id leaves the wheels as they were.
    if (!hasTyre(id)) {
        logError("Qor_ModelUpdation on " + object().path() + ": tyre " + std::to_string(id) +
                 " is not on every wheel position; " + why);
        return false;
    }
    for (TyresModel& wheel : tyres) {
        for (std::size_t i = 0; i < wheel.Models.size(); ++i) {
            if (SceneObject* m = wheel.Models[i].get()) m->setActive(false);
        }
    }
    for (TyresModel& wheel : tyres) {
        // An id in range can still be an unset entry. That wheel then stays bare and is logged,
        // but the result is true, because it tells only whether the id exists.
        if (SceneObject* m = wheel.Models[static_cast<std::size_t>(id)].get()) {
            m->setActive(true);
        } else {
            reportMissing("tyre model", id);
        }
    }
    return true;
}

void Qor_ModelUpdation::checkTyres() {
    if (tyres.empty()) return;  // a model without changeable wheels
    const std::string key = composedKey(kTyresKey, {playerID});
    // The default of 0 makes an absent key and a stored 0 show the same tyre. Spoilers and decals
    // tell the two apart in applyStored().
    const int stored = runtime().prefs().getInt(key, 0);
    // A stored tyre this model lacks falls back to tyre 0, as if nothing were stored.
    if (showTyres(stored, "showing tyre 0 instead")) return;
    showTyres(0, "no tyre is shown");
}

void Qor_ModelUpdation::updateTyres() { showTyres(activeTyresID, "the preview is unchanged"); }

void Qor_ModelUpdation::buyTyres() {
    // Showing doubles as the check: an id that is not on all wheels ends here, before either key
    // is written.
    if (!showTyres(activeTyresID, "nothing is stored")) return;
    store(kTyresKey, kTyreOwnedKey, activeTyresID);
}

// Spoilers and decals.

bool Qor_ModelUpdation::showItem(std::vector<Handle<SceneObject>>& items, int id, const char* category,
                                 const char* why) {
    if (!inRange(items, id)) {
        logError("Qor_ModelUpdation on " + object().path() + ": there is no " + category + " " + std::to_string(id) +
                 " (the model has " + std::to_string(items.size()) + "); " + why);
        return false;
    }
    for (const auto& item : items) {
        if (SceneObject* o = item.get()) o->setActive(false);
    }
    if (SceneObject* o = items[static_cast<std::size_t>(id)].get()) {
        o->setActive(true);
    } else {
        reportMissing(category, id);
    }
    return true;
}

void Qor_ModelUpdation::applyStored(std::vector<Handle<SceneObject>>& items, const char* currentPrefix,
                                    const char* category) {
    // Hiding comes before the key is read, so each early return below leaves the category empty.
    for (const auto& item : items) {
        if (SceneObject* o = item.get()) o->setActive(false);
    }
    // An absent key means none of the category; a stored 0 is item 0.
    const std::string key = composedKey(currentPrefix, {playerID});
    KeyValueStore& prefs = runtime().prefs();
    if (!prefs.hasKey(key)) return;
    const int stored = prefs.getInt(key, 0);
    if (!inRange(items, stored)) {
        logError("Qor_ModelUpdation on " + object().path() + ": stored " + category + " " + std::to_string(stored) +
                 " under \"" + key + "\" is not on this model; none is shown");
        return;
    }
    if (SceneObject* o = items[static_cast<std::size_t>(stored)].get()) {
        o->setActive(true);
    } else {
        reportMissing(category, stored);
    }
}

void Qor_ModelUpdation::checkSpoilers() { applyStored(spoilers, kSpoilersKey, "spoiler"); }

void Qor_ModelUpdation::checkDecals() { applyStored(decals, kDecalsKey, "decal"); }

void Qor_ModelUpdation::updateSpoilers() { showItem(spoilers, activeSpoilerID, "spoiler", "the preview is unchanged"); }

void Qor_ModelUpdation::updateDecals() { showItem(decals, activeDecalsID, "decal", "the preview is unchanged"); }

void Qor_ModelUpdation::buySpoilers() {
    if (!showItem(spoilers, activeSpoilerID, "spoiler", "nothing is stored")) return;
    store(kSpoilersKey, kSpoilerOwnedKey, activeSpoilerID);
}

void Qor_ModelUpdation::buyDecals() {
    if (!showItem(decals, activeDecalsID, "decal", "nothing is stored")) return;
    store(kDecalsKey, kDecalOwnedKey, activeDecalsID);
}

void Qor_ModelUpdation::store(const char* currentPrefix, const char* ownedPrefix, int id) {
    KeyValueStore& prefs = runtime().prefs();
    // Both writes share one transaction, so a fitted item is not left without its owned flag. For
    // vehicle 2 and tyre 3, the key composed from PlayerTyres and 2 gets 3, and the key composed
    // from tyrePurchased, 2 and 3 gets kOwned.
    prefs.transaction([&] {
        prefs.setInt(composedKey(currentPrefix, {playerID}), id);
        prefs.setInt(composedKey(ownedPrefix, {playerID, id}), kOwned);
    });
}

}  // namespace wh
