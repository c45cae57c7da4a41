// The look component of a vehicle model: stored tyres, spoiler and decal on
// activation, previews, purchases, and ids the model does not have.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/frontend/FrontendRig.h"
#include "game/vehicles/LookRig.h"

namespace wh::test {
namespace {

using Ids = std::vector<int>;

// Builds a model through makeModel, activates it and checks which parts stay shown and what the
// store holds. Activation reads the stored ids under the model's playerID, so a test that wants a
// stored look seeds the store before setActive(true). Previews and purchases take no argument: the
// test sets the active id field first, then calls the method. Parts start out shown, so an empty
// list proves that activation hid them. The loops use a fresh engine for each case, which keeps
// stored keys from leaking between them.
TEST(VehicleLookTest, ModelWithNoStoredKeysShowsTyreZeroAndNoSpoilerOrDecal) {
    TestEngine t;
    ModelRig m = makeModel(t, "Car", 4);
    m.root->setActive(true);
    EXPECT_EQ(m.shownTyres(0), Ids{0});
    EXPECT_EQ(m.shownTyres(1), Ids{0});
    EXPECT_EQ(m.shownSpoilers(), Ids{});
    EXPECT_EQ(m.shownDecals(), Ids{});
}

TEST(VehicleLookTest, StoredZeroShowsItemZeroWhileAnAbsentKeyShowsNone) {
    struct Case {
        std::optional<int> stored;  // nothing: no key
        Ids shown;
    };
    // Item 0 and "no key" must stay distinct for spoilers and decals: a stored 0 shows item 0, an
    // absent key shows nothing.
    const Case cases[] = {{std::nullopt, {}}, {0, {0}}, {2, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        TestEngine t;
        if (c.stored) {
            t.store().setInt("PlayerSpoilers4", *c.stored);
            t.store().setInt("PlayerDecals4", *c.stored);
            t.store().setInt("PlayerTyres4", *c.stored);
        }
        ModelRig m = makeModel(t, "Car", 4);
        m.root->setActive(true);
        EXPECT_EQ(m.shownSpoilers(), c.shown);
        EXPECT_EQ(m.shownDecals(), c.shown);
        // Tyres differ from the other two: a car cannot go without them, so an absent key looks
        // the same as a stored 0.
        const Ids tyre = c.stored ? Ids{*c.stored} : Ids{0};
        EXPECT_EQ(m.shownTyres(0), tyre);
        EXPECT_EQ(m.shownTyres(1), tyre);
    }
}

// The keys are for vehicle 1 and the model is vehicle 2, so it must look as if nothing were
// stored.
TEST(VehicleLookTest, KeysBelongToTheModelsOwnVehicleId) {
    TestEngine t;
    t.store().setInt("PlayerSpoilers1", 1);
    t.store().setInt("PlayerTyres1", 2);
    ModelRig other = makeModel(t, "Other", 2);
    other.root->setActive(true);
    EXPECT_EQ(other.shownSpoilers(), Ids{});
    EXPECT_EQ(other.shownTyres(0), Ids{0});
}

TEST(VehicleLookTest, TheModelActivatedLastIsTheInstance) {
    TestEngine t;
    ModelRig a = makeModel(t, "A", 0);
    ModelRig b = makeModel(t, "B", 1);
    a.root->setActive(true);
    EXPECT_EQ(Qor_ModelUpdation::instance.get(), a.look);
    b.root->setActive(true);
    EXPECT_EQ(Qor_ModelUpdation::instance.get(), b.look);
    // Activating again takes the instance back from B, so it is set on every activation and not
    // just the first.
    a.root->setActive(false);
    a.root->setActive(true);
    EXPECT_EQ(Qor_ModelUpdation::instance.get(), a.look);
}

// The three categories drive the same family of operations.
struct Category {
    const char* name;
    // The id that preview and buy act on; it has to be set before either is called.
    int Qor_ModelUpdation::*active;
    void (Qor_ModelUpdation::*preview)();
    void (Qor_ModelUpdation::*buy)();
    const char* currentKey;
    const char* ownedKey;  // for item 2 of vehicle 4
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    Ids (*shown)(const ModelRig&);
};

// The keys fit a model made with playerID 4, and the owned keys fit item 2. Tyres are read from
// wheel 1, so a change that reached the first wheel alone would fail.
const Category kCategories[] = {
    {"tyres", &Qor_ModelUpdation::activeTyresID, &Qor_ModelUpdation::updateTyres, &Qor_ModelUpdation::buyTyres,
     "PlayerTyres4", "tyrePurchased42", [](const ModelRig& m) { return m.shownTyres(1); }},
    {"spoilers", &Qor_ModelUpdation::activeSpoilerID, &Qor_ModelUpdation::updateSpoilers,
     &Qor_ModelUpdation::buySpoilers, "PlayerSpoilers4", "spoilerPurchased42",
     [](const ModelRig& m) { return m.shownSpoilers(); }},
    {"decals", &Qor_ModelUpdation::activeDecalsID, &Qor_ModelUpdation::updateDecals, &Qor_ModelUpdation::buyDecals,
     "PlayerDecals4", "decalsPurchased42", [](const ModelRig& m) { return m.shownDecals(); }},
};

TEST(VehicleLookTest, PreviewShowsTheActiveItemAndStoresNothing) {
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        ModelRig m = makeModel(t, "Car", 4);
        m.root->setActive(true);
        m.look->*c.active = 2;
        (m.look->*c.preview)();
        EXPECT_EQ(c.shown(m), Ids{2});
        EXPECT_FALSE(t.store().hasKey(c.currentKey));
        EXPECT_FALSE(t.store().hasKey(c.ownedKey));
        // The preview does not outlive a re-activation.
        m.root->setActive(false);
        m.root->setActive(true);
        // An inequality covers the three categories at once, since tyres return to item 0 while
        // spoilers and decals return to none.
        EXPECT_NE(c.shown(m), Ids{2});
    }
}

TEST(VehicleLookTest, BuyStoresCurrentAndOwnedAndAReactivatedModelShowsThePart) {
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        ModelRig m = makeModel(t, "Car", 4);
        m.root->setActive(true);
        m.look->*c.active = 2;
        (m.look->*c.buy)();
        EXPECT_EQ(c.shown(m), Ids{2});
        EXPECT_EQ(t.store().getInt(c.currentKey, -1), 2);
        EXPECT_EQ(t.store().getInt(c.ownedKey, -1), 2);

        // Deliberately different from the bought item, so the final check passes only if
        // activation reads the store and not this field.
        m.look->*c.active = 1;
        m.root->setActive(false);
        m.root->setActive(true);
        EXPECT_EQ(c.shown(m), Ids{2}) << "the bought part, not the last active id";
    }
}

TEST(VehicleLookTest, AnIdTheModelLacksChangesNothingAndIsLogged) {
    for (const Category& c : kCategories) {
        // The model has items 0 to 2, so these are the nearest ids outside the range on either
        // side.
        for (int bad : {3, -1}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad));
            TestEngine t;
            ModelRig m = makeModel(t, "Car", 4);
            // A stored 1 gives a look that differs from the one without a key, so a wrongful reset
            // to the default would be noticed too.
            t.store().setInt(c.currentKey, 1);
            m.root->setActive(true);
            LogLines log;
            m.look->*c.active = bad;
            (m.look->*c.preview)();
            (m.look->*c.buy)();
            EXPECT_EQ(c.shown(m), Ids{1});
            EXPECT_EQ(t.store().getInt(c.currentKey, -1), 1);
            // One error from the preview and one from the purchase.
            EXPECT_EQ(log.errorsContaining("Qor_ModelUpdation on /Car"), 2);
        }
    }
}

TEST(VehicleLookTest, StoredIdsTheModelLacksFallBackToTheAbsentLook) {
    TestEngine t;
    t.store().setInt("PlayerTyres4", 7);
    t.store().setInt("PlayerSpoilers4", 9);
    t.store().setInt("PlayerDecals4", -2);
    ModelRig m = makeModel(t, "Car", 4);
    // Set up before activation, because that is when the bad ids are found.
    LogLines log;
    m.root->setActive(true);
    EXPECT_EQ(m.shownTyres(0), Ids{0});
    EXPECT_EQ(m.shownTyres(1), Ids{0});
    EXPECT_EQ(m.shownSpoilers(), Ids{});
    EXPECT_EQ(m.shownDecals(), Ids{});
    // One error per category: the tyre id is reported once, not once for each of the two wheels.
    EXPECT_EQ(log.errorsContaining("Qor_ModelUpdation on /Car"), 3);
}

TEST(VehicleLookTest, ATyreMissingOnOneWheelIsNotShownOnAny) {
    TestEngine t;
    ModelRig m = makeModel(t, "Car", 4);
    // Shortens the component's list alone; the tyre object itself still exists in m.wheels.
    m.look->tyres[1].Models.pop_back();  // the rear wheel has tyres 0 and 1 only
    m.root->setActive(true);
    m.look->activeTyresID = 2;
    m.look->buyTyres();
    // The front wheel does have tyre 2, but switching it alone would leave mismatched wheels, so
    // the purchase is refused as a whole and nothing is stored.
    EXPECT_EQ(m.shownTyres(0), Ids{0});
    EXPECT_FALSE(t.store().hasKey("PlayerTyres4"));
    EXPECT_FALSE(m.look->hasTyre(2));
    EXPECT_TRUE(m.look->hasTyre(1));
}

TEST(VehicleLookTest, ADestroyedItemIsSkippedWhileTheOthersStillSwitch) {
    TestEngine t;
    ModelRig m = makeModel(t, "Car", 4);
    m.root->setActive(true);
    t.scenes().destroy(*m.spoilers[1]);
    t.frame();
    LogLines log;
    // Id 1 is still within the list, which keeps its three entries, so this reaches the empty
    // entry and not the out-of-range refusal.
    m.look->activeSpoilerID = 1;
    m.look->updateSpoilers();
    // Built from the two survivors, because m.spoilers[1] points to a destroyed object and must
    // not be read.
    EXPECT_EQ(ModelRig::shown({m.spoilers[0], m.spoilers[2]}), Ids{});
    EXPECT_EQ(log.errorsContaining("spoiler entry 1 is not set"), 1);
}

}  // namespace
}  // namespace wh::test
