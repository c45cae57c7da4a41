// The garage: opening, tabs and camera poses, choosing and buying each
// category for 100 coins, the labels, and leaving with the stored look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/frontend/FrontendRig.h"
#include "game/vehicles/VehicleRig.h"

namespace wh::test {
namespace {

using Ids = std::vector<int>;
using Labels = std::vector<std::string>;

// Opens the garage over the selection screen and calls its public methods directly, then reads the
// outcome back from the store, the scene objects and the log. The fixture shares one engine and
// one rig within a test, so coins and ownership carry over from one category to the next. The
// GarageCaseTest cases build a fresh pair for each category instead. Where the four categories
// behave alike, a loop over kCategories calls the same steps through member pointers. Store values
// that opening reads must be set before openOn.
class GarageTest : public ::testing::Test {
protected:
    GarageTest() : sound(makeSoundHandler(t)) {}

    // The selection screen on vehicle 0 (id 3), then the garage opened over it.
    void openOn(int current = 0) {
        rig.startSelection(current);
        rig.open();
    }
    Qor_ChangingModels& g() { return *rig.garage; }
    // Fixed to model 0 whatever openOn was given, so tests that open on vehicle 1 read
    // rig.paintOf(1) instead.
    ModelRig& shown() { return rig.models[0]; }
    // Two equal entries, because paintOf returns two colours for a vehicle and a colour choice has
    // to reach both.
    std::vector<Color> palette(int i) { return {g().allColors[i], g().allColors[i]}; }

    // Must stay the first member: sound and rig are built from the engine, and members are
    // destroyed in reverse order, so it also outlives them.
    TestEngine t;
    SoundRig sound;
    GarageRig rig{t};
};

// One row per category of the garage.
struct Category {
    const char* name;
    void (Qor_ChangingModels::*choose)(int);
    void (Qor_ChangingModels::*buy)();
    // Holds the id of the item in use. The vehicle id is part of the key, so it matches only while
    // vehicle 0 is shown.
    const char* currentKey;  // of vehicle id 3
    // The digits are the vehicle id followed by the item: 32 is vehicle 3, item 2. The value 2
    // marks the item as owned.
    const char* ownedKey;    // of vehicle id 3, item 2
    SceneObject* GarageRig::*buyButton;
    std::vector<SceneObject*> GarageRig::*items;
};

// A loop over these rows has to open on vehicle 0, and has to choose item 2 wherever it uses
// ownedKey.
const Category kCategories[] = {
    {"colour", &Qor_ChangingModels::updateColor, &Qor_ChangingModels::buyColor, "PlayerColor3playerStats",
     "colorPurchased32", &GarageRig::buyColor, &GarageRig::colorItems},
    {"tyres", &Qor_ChangingModels::CheckTyres, &Qor_ChangingModels::buyTyres, "PlayerTyres3", "tyrePurchased32",
     &GarageRig::buyTyres, &GarageRig::tyreItems},
    {"spoilers", &Qor_ChangingModels::Check_Spoiler_, &Qor_ChangingModels::buySpoiler, "PlayerSpoilers3",
     "spoilerPurchased32", &GarageRig::buySpoiler, &GarageRig::spoilerItems},
    {"decals", &Qor_ChangingModels::updateDecals, &Qor_ChangingModels::buyDecals, "PlayerDecals3", "decalsPurchased32",
     &GarageRig::buyDecals, &GarageRig::decalItems},
};

// ---- opening

TEST_F(GarageTest, OpeningShowsTheDefaultColourRefreshesLabelsAndShowsTheColourBar) {
    // Item 2 of vehicle 3 is owned, which is why the third colour label below reads Purchased.
    t.store().setInt("colorPurchased32", 2);
    t.store().setInt("tyrePurchased31", 2);
    t.store().setInt("spoilerPurchased33", 1);  // any other value is not owned
    t.store().setInt("decalsPurchased52", 2);   // another vehicle's
    openOn(0);
    const Color red{0.9F, 0.1F, 0.1F, 1.0F};
    EXPECT_EQ(rig.swatch->color, red);
    // Slot 0 of the colour list takes the shown vehicle's default colour, while slot 1 keeps its
    // own blue.
    EXPECT_EQ(g().allColors[0], red);
    EXPECT_EQ(g().allColors[1], (Color{0, 0, 1, 1}));
    for (SceneObject* b : {rig.buyColor, rig.buyTyres, rig.buySpoiler, rig.buyDecals}) {
        EXPECT_FALSE(b->ownActive()) << b->name();
    }
    // Label 0 keeps its authored text even though the others are rewritten, as item 0 is never for
    // sale.
    EXPECT_EQ(GarageRig::labels(rig.colorItems), (Labels{"authored", "Price:100", "Purchased", "Price:100"}));
    EXPECT_EQ(GarageRig::labels(rig.tyreItems), (Labels{"authored", "Purchased", "Price:100", "Price:100"}));
    EXPECT_EQ(GarageRig::labels(rig.spoilerItems), (Labels{"authored", "Price:100", "Price:100", "Price:100"}));
    EXPECT_EQ(GarageRig::labels(rig.decalItems), (Labels{"authored", "Price:100", "Price:100", "Price:100"}));
    EXPECT_FALSE(rig.tyreBar->ownActive());
    EXPECT_TRUE(rig.colorBar->ownActive());
    EXPECT_TRUE(g().colorPosition);
    EXPECT_FALSE(g().tyrePosition || g().spoilerPosition || g().decalsPosition);
}

TEST_F(GarageTest, ColourZeroIsTheShownVehiclesDefaultColour) {
    openOn(1);  // vehicle id 5
    g().updateColor(0);
    const Color grey{0.2F, 0.2F, 0.2F, 1.0F};
    EXPECT_EQ(rig.paintOf(1), (std::vector<Color>{grey, grey}));
    EXPECT_EQ(t.store().getInt("PlayerColor5playerStats", -1), 0);
    // Vehicle 0 keeps its 0.5 grey, which differs from the 0.2 default, so painting the wrong
    // model would show here.
    EXPECT_EQ(rig.paintOf(0), (std::vector<Color>{Color{0.5F, 0.5F, 0.5F, 1.0F}, Color{0.5F, 0.5F, 0.5F, 1.0F}}));
}

// ---- choosing

TEST_F(GarageTest, ChoosingItemZeroStoresZeroWithoutAPurchaseAndHidesTheBuyButton) {
    // Enough for all four categories at 100 each, so an unchanged balance at the end shows that
    // none of them charged.
    t.store().setInt("coins", 500);
    openOn(0);
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        (rig.*c.buyButton)->setActive(true);
        const int clicks = clickCount(t);
        (g().*c.choose)(0);
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(t.store().getInt(c.currentKey, -1), 0);
        EXPECT_FALSE((rig.*c.buyButton)->ownActive());
        EXPECT_EQ(clickCount(t), clicks + 1);
    }
    EXPECT_EQ(t.store().getInt("coins", 0), 500);
    // Item 0 is a real part that gets shown; it does not mean "no spoiler".
    EXPECT_EQ(shown().shownSpoilers(), Ids{0});
    EXPECT_EQ(shown().shownDecals(), Ids{0});
}

TEST_F(GarageTest, AnOwnedChoiceBecomesCurrentAndAnUnownedOneIsOnlyPreviewed) {
    openOn(0);
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        (g().*c.choose)(2);
        EXPECT_TRUE((rig.*c.buyButton)->ownActive());
        // Choosing an unowned item must not write the current key, or the part would be kept
        // without payment.
        EXPECT_FALSE(t.store().hasKey(c.currentKey));

        // With the owned marker in place, the same choice is made again and now stores the item
        // and hides the buy button.
        t.store().setInt(c.ownedKey, 2);
        (g().*c.choose)(2);
        EXPECT_FALSE((rig.*c.buyButton)->ownActive());
        EXPECT_EQ(t.store().getInt(c.currentKey, -1), 2);
    }
    // The unowned choices were previewed on the model and the paint.
    EXPECT_EQ(shown().shownTyres(0), Ids{2});
    EXPECT_EQ(shown().shownSpoilers(), Ids{2});
    EXPECT_EQ(shown().shownDecals(), Ids{2});
    EXPECT_EQ(rig.paintOf(0), palette(2));
    EXPECT_EQ(g().activeColorID, 2);
}

TEST_F(GarageTest, ChoicesOutsideTheListsChangeNothing) {
    openOn(0);
    // Valid choices first, so that the checks below compare against a known state other than the
    // default.
    g().updateColor(1);
    g().CheckTyres(1);
    const auto paint = rig.paintOf(0);
    LogLines log;
    g().updateColor(4);
    g().updateColor(-1);
    g().CheckTyres(4);
    g().Check_Spoiler_(-3);
    g().updateDecals(9);
    EXPECT_EQ(rig.paintOf(0), paint);
    EXPECT_EQ(g().activeColorID, 1);
    EXPECT_EQ(shown().look->activeTyresID, 1);
    EXPECT_EQ(shown().shownTyres(1), Ids{1});
    EXPECT_EQ(shown().shownSpoilers(), Ids{});
    // One error for each refused call: colours 4 and -1, tyre 4, spoiler -3 and decal 9. The lists
    // hold items 0 to 3, so 4 is the first id past the end.
    EXPECT_EQ(log.errorsContaining("Qor_ChangingModels on /Garage"), 5);
}

TEST_F(GarageTest, AShownVehicleWithoutPaintMaterialsIsRefusedAndCostsNothing) {
    openOn(1);
    // Vehicle 1 is still the one shown but no longer has an entry in Players, so there is nothing
    // to paint.
    g().Players.pop_back();  // the list holds vehicle 0 only
    // More than the price, so the refusal cannot come from a lack of coins.
    t.store().setInt("coins", 300);
    LogLines log;
    g().updateColor(2);
    g().buyColor();
    EXPECT_EQ(t.store().getInt("coins", 0), 300);
    EXPECT_FALSE(t.store().hasKey("colorPurchased52"));
    // One error from choosing and one from buying: the purchase checks for itself and does not
    // rely on the earlier refusal.
    EXPECT_EQ(log.errorsContaining("has no paint materials"), 2);
}

// ---- buying

TEST(GarageCaseTest, HundredCoinsBuyTheChosenItemAndStoreBothMarkers) {
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        // A new engine for each category, so no coins, keys or panels are left over from the
        // previous one.
        TestEngine t;
        GarageRig rig(t);
        rig.startSelection(0);
        rig.open();
        Qor_ChangingModels& g = *rig.garage;
        // Exactly the price, the lowest balance that must succeed; it ends at 0.
        t.store().setInt("coins", 100);
        (g.*c.choose)(2);
        ASSERT_TRUE((rig.*c.buyButton)->ownActive());
        (g.*c.buy)();
        EXPECT_EQ(t.store().getInt("coins", -1), 0);
        // The two values agree by coincidence: here 2 is the owned marker, while in the current
        // key it is the item id.
        EXPECT_EQ(t.store().getInt(c.ownedKey, -1), 2);
        EXPECT_EQ(t.store().getInt(c.currentKey, -1), 2);
        EXPECT_FALSE((rig.*c.buyButton)->ownActive());
        EXPECT_TRUE(rig.success->ownActive());
        EXPECT_FALSE(rig.noCash->ownActive());
        // The labels are refreshed by the purchase itself, without reopening the garage.
        EXPECT_EQ(GarageRig::labels(rig.*c.items), (Labels{"authored", "Price:100", "Purchased", "Price:100"}));
    }
}

TEST(GarageCaseTest, NinetyNineCoinsShowTheNoCashPanelAndChangeNothingElse) {
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        GarageRig rig(t);
        rig.startSelection(0);
        rig.open();
        Qor_ChangingModels& g = *rig.garage;
        // One coin short of the price, the highest balance that must be refused.
        t.store().setInt("coins", 99);
        (g.*c.choose)(2);
        (g.*c.buy)();
        EXPECT_TRUE(rig.noCash->ownActive());
        EXPECT_EQ(t.store().getInt("coins", -1), 99);
        EXPECT_FALSE(t.store().hasKey(c.ownedKey));
        EXPECT_FALSE(t.store().hasKey(c.currentKey));
        // The buy button stays, since the unowned item is still the one previewed.
        EXPECT_TRUE((rig.*c.buyButton)->ownActive());
        EXPECT_FALSE(rig.success->ownActive());
    }
}

// Opens on list index 1, whose vehicle id is 5, so a key built from the index would be caught.
// Item 3 also separates the two stored values: the current key holds 3, the owned key holds the
// marker 2.
TEST_F(GarageTest, ABoughtColourIsOnThePaintAndKeyedByTheShownModelsId) {
    openOn(1);  // vehicle id 5
    t.store().setInt("coins", 250);
    g().updateColor(3);
    g().buyColor();
    EXPECT_EQ(rig.paintOf(1), palette(3));
    EXPECT_EQ(t.store().getInt("PlayerColor5playerStats", -1), 3);
    EXPECT_EQ(t.store().getInt("colorPurchased53", -1), 2);
    EXPECT_EQ(t.store().getInt("coins", -1), 150);
    EXPECT_FALSE(t.store().hasKey("colorPurchased33"));
}

// ---- leaving

TEST_F(GarageTest, LeavingUndoesUnpaidPreviewsAndFiresTheWayBack) {
    // Colour and spoiler have stored choices while tyres and decals have none, so leaving is
    // checked both for going back to a stored item and for falling back to the look without a key.
    t.store().setInt("PlayerColor3playerStats", 1);
    t.store().setInt("PlayerSpoilers3", 1);
    Qor_ModelsChoose& selection = rig.startSelection(0);
    int back = 0;
    // Closes the panel the way the scene's own wiring would; without this the camera check at the
    // end could not hold.
    selection.MoveBackToSelctionOfPlayer.addListener([&] {
        ++back;
        rig.panel->setActive(false);
    });
    rig.open();
    g().updateColor(3);
    g().CheckTyres(2);
    g().Check_Spoiler_(2);
    g().updateDecals(3);
    ASSERT_EQ(rig.paintOf(0), palette(3));
    ASSERT_EQ(shown().shownSpoilers(), Ids{2});

    // Counted after the previews, because each choice adds a click of its own.
    const int clicks = clickCount(t);
    g().ReverseButton();
    EXPECT_EQ(rig.paintOf(0), palette(1));
    // With no stored key, tyres go back to item 0 but decals go back to none.
    EXPECT_EQ(shown().shownTyres(0), Ids{0});
    EXPECT_EQ(shown().shownSpoilers(), Ids{1});
    EXPECT_EQ(shown().shownDecals(), Ids{});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(clickCount(t), clicks + 1);
    EXPECT_TRUE(selection.PosDefult) << "closing the panel sends the camera back";
    EXPECT_FALSE(t.store().hasKey("PlayerDecals3"));
}

// Colour 2 was previewed but not bought, so no key exists and leaving falls back to vehicle 3's
// default red.
TEST_F(GarageTest, LeavingWithNoStoredColourPaintsTheDefaultColour) {
    openOn(0);
    g().updateColor(2);
    g().ReverseButton();
    const Color red{0.9F, 0.1F, 0.1F, 1.0F};
    EXPECT_EQ(rig.paintOf(0), (std::vector<Color>{red, red}));
}

// ---- tabs and camera

TEST_F(GarageTest, TabsSetTheirFlagAndHideEveryBuyButton) {
    openOn(0);
    struct Case {
        const char* name;
        void (Qor_ChangingModels::*tab)();
        bool color, tyre, spoiler, decals;
    };
    const Case cases[] = {{"RGB_", &Qor_ChangingModels::RGB_, true, false, false, false},
                          {"tyres", &Qor_ChangingModels::tyres, false, true, false, false},
                          {"Spoilers", &Qor_ChangingModels::Spoilers, false, false, true, false},
                          {"Decals", &Qor_ChangingModels::Decals, false, false, false, true}};
    // The cases run in turn on the same garage, so each tab must also clear the flag set by the
    // one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on by hand, so that the hiding is visible.
        for (SceneObject* b : {rig.buyColor, rig.buyTyres, rig.buySpoiler, rig.buyDecals}) b->setActive(true);
        (g().*c.tab)();
        EXPECT_EQ(g().colorPosition, c.color);
        EXPECT_EQ(g().tyrePosition, c.tyre);
        EXPECT_EQ(g().spoilerPosition, c.spoiler);
        EXPECT_EQ(g().decalsPosition, c.decals);
        for (SceneObject* b : {rig.buyColor, rig.buyTyres, rig.buySpoiler, rig.buyDecals}) {
            EXPECT_FALSE(b->ownActive()) << b->name();
        }
    }
}

// The step is half the remaining distance whatever the frame lasts: a frame of 0.5 s goes from 0
// to 16, and one of 1/240 s still goes from 16 to 24.
TEST_F(GarageTest, DecalsTabGlidesTheCameraHalfTheRestEachFrame) {
    openOn(0);
    SceneObject* camera = rig.selection.camera;
    camera->transform().setPosition(Vec3(0.0F));
    g().Decals();
    t.frame(0.5F);
    EXPECT_NEAR(camera->transform().position().z, 16.0F, 1e-4F);  // half of 32
    t.frame(1.0F / 240.0F);
    EXPECT_NEAR(camera->transform().position().z, 24.0F, 1e-4F);
    t.frames(40);
    EXPECT_NEAR(camera->transform().position().z, 32.0F, 1e-3F);
}

TEST_F(GarageTest, EnginesAfterDecalsKeepsBothPosesAndBothStepsRunEveryFrame) {
    openOn(0);
    SceneObject* camera = rig.selection.camera;
    g().Decals();
    rig.buySpoiler->setActive(true);
    rig.buyDecals->setActive(true);
    rig.buyTyres->setActive(true);
    g().engines();
    EXPECT_FALSE(g().colorPosition);
    EXPECT_FALSE(g().tyrePosition);
    EXPECT_TRUE(g().spoilerPosition);
    EXPECT_TRUE(g().decalsPosition);
    EXPECT_FALSE(rig.buyTyres->ownActive());
    EXPECT_TRUE(rig.buySpoiler->ownActive()) << "engines hides only the tyre and colour buy buttons";
    EXPECT_TRUE(rig.buyDecals->ownActive());

    camera->transform().setPosition(Vec3(0.0F));
    t.frame();
    // Towards the spoiler pose (z 24), then towards the decal pose (z 32).
    const float afterSpoiler = 0.0F + (24.0F - 0.0F) * 0.5F;
    // Gives 12 after the spoiler step, then 22. The order matters: decals first would give 16,
    // then 20.
    EXPECT_NEAR(camera->transform().position().z, afterSpoiler + (32.0F - afterSpoiler) * 0.5F, 1e-4F);
}

// The glide does not scale with frame time, so a time scale of 0 would not stop it by itself; the
// pause has to be honoured separately.
TEST_F(GarageTest, NoCameraMovesWhileTheGameIsPaused) {
    openOn(0);
    SceneObject* camera = rig.selection.camera;
    const Vec3 before = camera->transform().position();
    t.runtime().time().setTimeScale(0.0F);
    g().tyres();
    t.frames(3);
    EXPECT_EQ(camera->transform().position(), before);
}

TEST_F(GarageTest, ClosingThePanelSendsTheSelectionCameraBack) {
    Qor_ModelsChoose& selection = rig.startSelection(0);
    rig.open();
    ASSERT_FALSE(selection.PosDefult);
    // Closed directly, without ReverseButton, so the camera's return must hang on the panel
    // closing and not on the button.
    rig.panel->setActive(false);
    EXPECT_TRUE(selection.PosDefult);
}

}  // namespace
}  // namespace wh::test
