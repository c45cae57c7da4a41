// The game's own front-end content (splash, menu, showroom with the garage,
// level selection) loaded from content/ and played: the authored wiring, the
// offers that must cost a video, and the road from start-up to a career level.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/frontend/ControlChoiceMarks.h"
#include "game/frontend/Qor_Menu.h"
#include "game/levels/Qor_LevelSelection.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/PaintPalette.h"
#include "game/vehicles/Qor_ChangingModels.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "game/vehicles/Qor_ModelsChoose.h"
#include "platform/drawing.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Tests that read content files directly, and the run of the real binary, go through this path. It
// comes from the build as a macro, so the tests do not depend on the working directory.
const fs::path kContent = WH_SOURCE_CONTENT_DIR;
// Both the load test and the scan for free grants walk this list, so a front-end scene left out of
// it escapes both.
const char* const kFrontEndScenes[] = {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection", "Qor_SelectLevel"};

// Googletest builds a new fixture object for each test, so every test gets its own TestEngine and
// store. A fatal assertion inside one of these helpers returns from the helper, not from the test
// that called it, which then carries on with its next line.
class FrontEndContentTest : public ::testing::Test {
protected:
    // The splash brings the objects that live for the whole run.
    void startGame() {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
        // Checked after a frame has run. waitForVideo() follows this pointer without looking, so
        // startGame() has to come first.
        ASSERT_TRUE(admanager::instance) << "the splash scene has no ad facade";
    }
    void open(const std::string& scene) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        // The two frames let the screen's start-up run before the test looks at it. Tests that
        // need the scene as authored, or its very first frame, call t.loadScene() themselves
        // instead.
        t.frames(2);
    }
    void waitForVideo() {
        // Stops as soon as a video is ready and gives up after 60 frames, so a network that loads
        // nothing ends in a clear failure rather than a hang.
        for (int i = 0; i < 60 && !admanager::instance->isRewardAdLoaded(); ++i) t.frame();
        ASSERT_TRUE(admanager::instance->isRewardAdLoaded()) << "no rewarded video loaded after start-up";
    }
    // A missing object fails the test here but does not stop it, and the null goes back to the
    // caller. Use it for objects that must exist; to check that something is absent, ask
    // t.scenes().findByPath() directly.
    SceneObject* find(const std::string& path) {
        SceneObject* o = t.scenes().findByPath(path);
        EXPECT_NE(o, nullptr) << "no object at " << path << " in " << t.scenes().activeSceneName();
        return o;
    }
    // A wrong path gives false, but find() has by then failed the test, so an
    // EXPECT_FALSE(active(...)) cannot pass quietly on a misspelt path.
    bool active(const std::string& path) {
        SceneObject* o = find(path);
        return o != nullptr && o->live();
    }
    // Clicks as the player does: only a live, interactable button reacts.
    void click(const std::string& path) {
        SceneObject* o = find(path);
        if (o == nullptr) return;
        auto* b = o->find<Button>();
        ASSERT_NE(b, nullptr) << path << " has no Button";
        // The click is refused with a failure when the button is hidden or disabled. A sequence of
        // clicks therefore also proves that each step brought up the button the next one needs.
        ASSERT_TRUE(o->live() && b->interactable) << path << " cannot be clicked";
        b->click();
        // One frame passes after the click, so what the frame's update does in answer to it is
        // visible to the next check.
        t.frame();
    }
    // Returns a reference, so there is no null to hand back: a missing object or component throws,
    // and googletest reports the exception as a failure of the test. Take the reference again
    // after loading another scene.
    template <class T>
    T& component(const std::string& path) {
        SceneObject* o = find(path);
        T* c = o != nullptr ? o->find<T>() : nullptr;
        if (c == nullptr) throw std::runtime_error(path + " has no " + T::kTypeName);
        return *c;
    }

    // Runs on the game's real content, so a change to an authored scene can fail these tests
    // without any change in code.
    TestEngine t{withRealContent()};
};

// Bindings as "Type.Operation" with the argument, for readable failures.
struct Bound {
    std::string call;
    ArgValue arg;
};
// Flattens an event's bindings in their stored order. The name is built from the type of the
// target component and the operation's name, for example "Qor_ChangingModels.CheckTyres".
std::vector<Bound> bindings(const Event& e) {
    std::vector<Bound> out;
    for (const auto& b : e.bindings) {
        // A binding whose target no longer resolves is left out, so passes() reports it as missing
        // instead of following a null pointer.
        if (Component* c = b.target.get()) out.push_back({c->type().name + "." + b.operation->name, b.argument});
    }
    return out;
}
// True if one binding makes this call with this whole number. The alternative is tested before
// std::get, which would throw on an argument of another type. A CheckTyres binding with argument 2
// matches ("Qor_ChangingModels.CheckTyres", 2), and one with no number does not.
bool passes(const Event& e, const std::string& call, int arg) {
    for (const auto& b : bindings(e)) {
        if (b.call == call && std::holds_alternative<int>(b.arg) && std::get<int>(b.arg) == arg) return true;
    }
    return false;
}

TEST_F(FrontEndContentTest, EveryFrontEndSceneLoadsFromTheContentFolder) {
    for (const char* scene : kFrontEndScenes) EXPECT_TRUE(t.loadScene(scene)) << scene;
}

// Operations that hand out something the game sells for rewarded videos, or
// coins, without a video. A button may reach them only through a video.
TEST_F(FrontEndContentTest, NoButtonGrantsAVideoOfferForFree) {
    // Compared as exact text with what bindings() builds. An operation that is renamed must be
    // renamed here too, or its entry matches nothing and the guard for it is gone.
    const std::set<std::string> grantsForFree = {"Qor_Menu.Check_Remove_Ads",
                                                 "Qor_Menu.Remove_Ads",
                                                 "Qor_Menu.unlockAllPlayers",
                                                 "Qor_Menu.UnLockAll",
                                                 "Qor_Menu.unlock_EveryThing",
                                                 "Qor_Menu.CheckAll_",
                                                 "Qor_Menu.UnlockEverything",
                                                 "Qor_Menu.th_coins",
                                                 "Qor_Menu.coins",
                                                 "Qor_ModelsChoose.UnlockPlayersRewardedAd",
                                                 "Qor_ModelsChoose.UnlockPlayerRewardGranted",
                                                 "Qor_ModelsChoose.PurchaseThoughVideoAd",
                                                 "Qor_ModelsChoose.watch_video",
                                                 "Qor_ModelsChoose.unlockAllPlayers",
                                                 "Qor_LevelSelection.unlockLevel",
                                                 "Qor_LevelSelection.Check_un_levels",
                                                 "Qor_LevelSelection.UnlockLevelsRewardedAd",
                                                 "Qor_LevelSelection.unlockMode",
                                                 "Qor_ShopManging.addCoins"};
    // Counts the buttons over the four scenes. Without the lower bound at the end, the test would
    // pass just as well if the walk found no buttons.
    int buttons = 0;
    for (const char* scene : kFrontEndScenes) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const auto* b = o.find<Button>();
            if (b == nullptr) return;
            ++buttons;
            // Looks at what onClick calls directly. An operation that shows a video first and
            // grants later passes, because the name bound to the button is then not in the set.
            for (const auto& bound : bindings(b->onClick)) {
                EXPECT_EQ(grantsForFree.count(bound.call), 0U)
                    << scene << ": " << o.path() << " calls " << bound.call << " without a video";
            }
        });
    }
    EXPECT_GT(buttons, 100);
}

// One row of the offer table. An empty list of clicks means the offer is on the screen as it
// opens. The paid value is text so that numbers and words such as "Purchased" fit in the same
// field.
struct OfferCase {
    const char* name;
    const char* scene;
    std::vector<const char*> before;  // clicks that lead to the offer
    const char* offer;
    const char* key;
    std::string paid;  // the stored value once the video has been watched
};

// Googletest finds this by argument lookup, so it has to stay in the namespace of OfferCase.
// Without it, a failing case is printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies the engine and the click helpers, and the second base supplies GetParam()
// for the TEST_P below.
class VideoOfferTest : public FrontEndContentTest, public ::testing::WithParamInterface<OfferCase> {};

// Turns a stored value of either kind into text. A missing key gives "(absent)", a non-empty
// string is returned as it is, and otherwise the number is read, so 100 coins become "100". Absent
// and zero stay different answers.
std::string storedText(Store& store, const std::string& key) {
    if (!store.hasKey(key)) return "(absent)";
    const std::string s = store.getString(key, "");
    return s.empty() ? std::to_string(store.getInt(key, 0)) : s;
}

// Each offer button asks the ad facade for a rewarded video; the reward comes
// only once the video has been watched to its end.
TEST_P(VideoOfferTest, PaysOnlyAfterTheVideo) {
    const OfferCase& c = GetParam();
    startGame();
    // The wait comes before the offer's scene is opened, so a video is ready when the button is
    // clicked and a failure points at the button, not at the loading.
    waitForVideo();
    open(c.scene);
    for (const char* path : c.before) click(path);
    // Read after the clicks that lead to the offer, so whatever those store is part of the
    // baseline. The check during the video then catches a change made by the offer button alone.
    const std::string unpaid = storedText(t.store(), c.key);
    click(c.offer);
    const auto overlay = t.ads().currentOverlay();
    // Fatal, because the next line reads the overlay, and without a video there is nothing to wait
    // for.
    ASSERT_TRUE(overlay.has_value()) << c.offer << " showed no video";
    EXPECT_TRUE(overlay->rewarded()) << c.offer << " showed an interstitial, not a rewarded video";
    EXPECT_EQ(storedText(t.store(), c.key), unpaid) << "paid before the video ended";
    // Long enough for the video to play out and close by itself, which the next check confirms
    // before the reward is looked at.
    t.runFor(1.5);
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(storedText(t.store(), c.key), c.paid);
}

// Each row checks one stored key, even where the offer unlocks several things. The two
// short-of-coins rows start with no money: trying to buy vehicle 1 or paint 2 has to open the
// window whose Watch button pays 100 coins. The last argument names the tests, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FrontEnd, VideoOfferTest,
    ::testing::Values(
        OfferCase{"MenuRemoveAds",
                  "Qor_Menu",
                  {"/Canvas/MainMenu/Offers"},
                  "/Canvas/Shop/Window/RemoveAds/Watch",
                  "removeads_",
                  "1"},
        OfferCase{"MenuAllVehicles",
                  "Qor_Menu",
                  {"/Canvas/MainMenu/Offers"},
                  "/Canvas/Shop/Window/AllVehicles/Watch",
                  "UnlockedPlayer6",
                  "Purchased"},
        OfferCase{"MenuAllLevels",
                  "Qor_Menu",
                  {"/Canvas/MainMenu/Offers"},
                  "/Canvas/Shop/Window/AllLevels/Watch",
                  "UnlockMode4",
                  "2"},
        OfferCase{"MenuEverything",
                  "Qor_Menu",
                  {"/Canvas/MainMenu/Offers"},
                  "/Canvas/Shop/Window/Everything/Watch",
                  "UnLockAll_",
                  "1"},
        OfferCase{"MenuCoinPack",
                  "Qor_Menu",
                  {"/Canvas/MainMenu/Offers"},
                  "/Canvas/Shop/Window/CoinPacks/Hundred",
                  "coins",
                  "100"},
        OfferCase{"MenuFreeCoins", "Qor_Menu", {}, "/Canvas/MainMenu/FreeCoins", "coins", "100"},
        OfferCase{"ShowroomAllVehicles",
                  "Qor_PlayerSelection",
                  {},
                  "/Canvas/SelectionUI/UnlockAllPanel/UnlockAllBtn",
                  "UnLockAllPlayers_",
                  "1"},
        OfferCase{"ShowroomShortOfCoins",
                  "Qor_PlayerSelection",
                  {"/Canvas/SelectionUI/Next", "/Canvas/SelectionUI/BuyButton"},
                  "/Canvas/InfuCash/Window/Watch",
                  "coins",
                  "100"},
        OfferCase{"GarageShortOfCoins",
                  "Qor_PlayerSelection",
                  {"/Canvas/SelectionUI/CustomiseButton", "/Canvas/Garage/ColorBar/Color2", "/Canvas/Garage/BuyColor"},
                  "/Canvas/Garage/NoCash/Window/Watch",
                  "coins",
                  "100"},
        OfferCase{"AllLevels", "Qor_SelectLevel", {}, "/Canvas/InAppLevels/Watch", "UnLockAlllevels_", "2"}),
    [](const ::testing::TestParamInfo<OfferCase>& c) { return std::string(c.param.name); });

TEST_F(FrontEndContentTest, ShowroomListsSevenVehiclesInOrderWithTheirLooksAndPaint) {
    startGame();
    // Loaded without running a frame, because the models' hidden state is checked below as
    // authored, before the showroom's start-up shows one of them.
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    auto& selection = component<Qor_ModelsChoose>("/SelectionController");
    auto& garage = component<Qor_ChangingModels>("/Canvas/Garage");
    ASSERT_EQ(selection.Players.size(), 7U);
    // Fatal like the line above, since the loop uses the same index into both lists.
    ASSERT_EQ(garage.Players.size(), 7U);
    EXPECT_FALSE(selection.Players[0].Locked);
    int gemVehicles = 0;
    for (std::size_t i = 0; i < selection.Players.size(); ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i));
        const PlayerAttributes& p = selection.Players[i];
        EXPECT_EQ(p.playerID, static_cast<int>(i));
        if (i == 0) {
            EXPECT_EQ(p.CoinsPrice, 0);
        } else {
            EXPECT_TRUE(p.Locked);
            EXPECT_GT(p.CoinsPrice, 0);
            EXPECT_TRUE(p.UnlockThroughCoins || p.UnlockThroughGems);
        }
        // Counts vehicles sold for gems and not for coins; one that takes both adds nothing. The
        // condition is grouped before the ?:, so the sum grows by 1 or 0.
        gemVehicles += !p.UnlockThroughCoins && p.UnlockThroughGems ? 1 : 0;
        SceneObject* model = p.PlayerObject.get();
        ASSERT_NE(model, nullptr);
        // All start hidden, so the refresh leaves the shown model as the last one activated.
        EXPECT_FALSE(model->ownActive());
        auto* look = model->find<Qor_ModelUpdation>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->playerID, p.playerID);
        ASSERT_EQ(look->tyres.size(), 4U);
        // A tyre button passes its own index, so every wheel needs a model for each button. With
        // four buttons the indices run from 0 to 3, and a wheel with three models would have none
        // for the last. The same holds for spoilers and decals below.
        for (const auto& wheel : look->tyres) EXPECT_GE(wheel.Models.size(), garage.UI_of_Tyres.size());
        EXPECT_GE(look->spoilers.size(), garage.UI_of_Spoilers.size());
        EXPECT_GE(look->decals.size(), garage.Decals_UI.size());
        // The garage paints what the model is drawn with.
        ASSERT_EQ(garage.Players[i].playerMat.size(), 1U);
        // Vehicle 3 has to use "Paint3", and so on. A material of its own for each vehicle keeps a
        // colour change on one from showing on the others.
        const MaterialRef& paint = garage.Players[i].playerMat[0];
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint->name, "Paint" + std::to_string(i));
        auto* body = find(model->path() + "/Body");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->find<Model>(), nullptr);
        // The body must refer to the very paint the garage lists, or a swatch would change a
        // material that is not on screen.
        EXPECT_EQ(body->find<Model>()->paint, paint);
    }
    EXPECT_GE(gemVehicles, 1);
    EXPECT_GE(garage.UI_of_Tyres.size(), 4U);
    EXPECT_GE(garage.UI_of_Spoilers.size(), 4U);
    EXPECT_GE(garage.Decals_UI.size(), 4U);
}

TEST_F(FrontEndContentTest, ShowroomNamesTheShownVehicleAndDrawsItsVideoOfferAsAButton) {
    startGame();
    open("Qor_PlayerSelection");
    auto& selection = component<Qor_ModelsChoose>("/SelectionController");
    auto& name = component<Label>("/Canvas/SelectionUI/VehicleName");
    EXPECT_TRUE(active("/Canvas/SelectionUI/VehicleName"));
    // The expected text is taken from the vehicle's data, not written out here, so renaming a
    // vehicle in the content needs no change to this test.
    EXPECT_EQ(name.text, selection.Players[0].playerStats);
    click("/Canvas/SelectionUI/Next");
    EXPECT_EQ(name.text, selection.Players[1].playerStats);
    click("/Canvas/SelectionUI/Prev");
    EXPECT_EQ(name.text, selection.Players[0].playerStats);

    // The video offer is drawn as a filled button whether or not the shown vehicle is locked.
    SceneObject* face = find("/Canvas/SelectionUI/UnlockAllPanel/UnlockAllBtn/Face");
    ASSERT_NE(face, nullptr);
    // The first pass looks at vehicle 0, which starts unlocked, and the second at vehicle 1, which
    // starts locked. The click after the second pass moves on to a vehicle that is not checked.
    for (int k = 0; k < 2; ++k) {
        auto* fill = face->find<Image>();
        ASSERT_NE(fill, nullptr) << "WATCH VIDEO has no fill";
        EXPECT_TRUE(face->live() && fill->drawn && fill->color.a > 0.5F) << "vehicle " << selection.Current_;
        click("/Canvas/SelectionUI/Next");
    }
}

TEST_F(FrontEndContentTest, GarageItemButtonsPassTheirOwnIndex) {
    startGame();
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    auto& garage = component<Qor_ChangingModels>("/Canvas/Garage");
    EXPECT_GE(garage.allColors.size(), 8U);
    // The swatch index is also the index into allColors, so the palette may be longer than the row
    // of swatches but not shorter.
    EXPECT_GE(garage.allColors.size(), garage.UI_ColorsObj.size());
    // Holds a reference to the garage's own list, so a Bar is valid as long as the showroom stays
    // loaded, as it does throughout this test.
    struct Bar {
        const std::vector<Handle<SceneObject>>& items;
        const char* call;
    };
    // Each row pairs a bar's buttons with the one operation they must call.
    const Bar bars[] = {{garage.UI_ColorsObj, "Qor_ChangingModels.updateColor"},
                        {garage.UI_of_Tyres, "Qor_ChangingModels.CheckTyres"},
                        {garage.UI_of_Spoilers, "Qor_ChangingModels.Check_Spoiler_"},
                        {garage.Decals_UI, "Qor_ChangingModels.updateDecals"}};
    for (const Bar& bar : bars) {
        for (std::size_t k = 0; k < bar.items.size(); ++k) {
            SceneObject* item = bar.items[k].get();
            ASSERT_NE(item, nullptr) << bar.call << " item " << k;
            auto* button = item->find<Button>();
            ASSERT_NE(button, nullptr) << item->path();
            // The button at position k must pass k. After a reordering or an insertion in the
            // scene, a stale argument would preview and sell a different item from the one shown.
            EXPECT_TRUE(passes(button->onClick, bar.call, static_cast<int>(k))) << item->path();
            // The first child carries the price label the garage refreshes.
            ASSERT_GT(item->childCount(), 0U) << item->path();
            EXPECT_NE(item->child(0)->find<Label>(), nullptr) << item->path();
        }
    }
}

// Paint swatch 0 is the vehicle's own colour, free; a paid swatch that looks
// the same would sell the player the look they have. Every vehicle's default
// stands apart from each paid swatch, as drawn and as painted, in the garage
// and in the gameplay scene's palette alike.
TEST_F(FrontEndContentTest, NoPaidPaintSwatchLooksLikeAVehiclesOwnColour) {
    // Straight-line distance between colours, with alpha left out. Pure red (1, 0, 0) against
    // (0.9, 0.1, 0) gives the root of 0.02, about 0.14, which is under 0.25 and counts as the same
    // look.
    constexpr float kLooksTheSame = 0.25F;  // distance in red, green, blue
    auto distance = [](const Color& a, const Color& b) { return glm::length(Vec3(a.r - b.r, a.g - b.g, a.b - b.b)); };
    startGame();
    open("Qor_PlayerSelection");
    auto& garage = component<Qor_ChangingModels>("/Canvas/Garage");
    // A copy, because the palette is compared again after GamePlay has been opened and the
    // garage's scene is left behind.
    const std::vector<Color> palette = garage.allColors;
    std::vector<const Qor_ModelUpdation*> looks;
    for (const Qor_ModelUpdation* look : find("/Vehicles")->findAllBelow<Qor_ModelUpdation>(true))
        looks.push_back(look);
    // Six of the seven vehicles are hidden at this point, so the count also shows that the search
    // reached inactive ones.
    ASSERT_EQ(looks.size(), 7U);
    // Starts at 1 because swatch 0 stands for the vehicle's own colour and would naturally match
    // it.
    for (std::size_t i = 1; i < garage.UI_ColorsObj.size(); ++i) {
        SceneObject* swatch = garage.UI_ColorsObj[i].get();
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->find<Image>()->color, palette[i]) << swatch->path() << " shows another colour than it paints";
        EXPECT_EQ(swatch->child(0)->find<Label>()->text, "Price:100") << swatch->path();
        for (const Qor_ModelUpdation* look : looks) {
            EXPECT_GE(distance(palette[i], look->defaultColor), kLooksTheSame)
                << swatch->path() << " looks like the own colour of " << look->object().path();
        }
    }
    open("GamePlay");
    const auto* inPlay = t.scenes().findByPath("/PaintPalette")->find<PaintPalette>();
    ASSERT_NE(inPlay, nullptr);
    // Compares order as well as content. A colour chosen as number 3 in the garage is looked up as
    // number 3 in play, so two entries that change places break it just as a missing one does.
    EXPECT_EQ(inPlay->allColors, palette) << "a stored colour id would paint another colour in play";
}

TEST_F(FrontEndContentTest, GarageOpensOverTheShownVehicleAndPutsTheStoredLookBack) {
    startGame();
    open("Qor_PlayerSelection");
    // Enough for two purchases at 100. The single spoiler bought below must leave 150, which would
    // also show up a preview that was charged for.
    t.store().setInt("coins", 250);
    click("/Canvas/SelectionUI/CustomiseButton");
    EXPECT_TRUE(active("/Canvas/Garage"));
    EXPECT_FALSE(active("/Canvas/SelectionUI"));
    EXPECT_FALSE(active("/SelectionController")) << "its camera glide would fight the garage's";
    ASSERT_TRUE(Qor_ModelUpdation::instance);
    EXPECT_EQ(Qor_ModelUpdation::instance->playerID, 0);
    // What the vehicle has now is marked: the default paint and the stock tyres.
    EXPECT_TRUE(active("/Canvas/Garage/ColorBar/Color0/Chosen"));
    EXPECT_FALSE(active("/Canvas/Garage/ColorBar/Color3/Chosen"));
    click("/Canvas/Garage/ColorBar/Color3");
    EXPECT_TRUE(active("/Canvas/Garage/ColorBar/Color3/Chosen")) << "the chosen swatch is marked";
    EXPECT_FALSE(active("/Canvas/Garage/ColorBar/Color0/Chosen"));
    // Goes back to the default paint, so no unpaid colour is left on the vehicle while the other
    // bars are tried.
    click("/Canvas/Garage/ColorBar/Color0");
    // Tabs switch the bars.
    click("/Canvas/Garage/Tabs/Spoilers");
    EXPECT_TRUE(active("/Canvas/Garage/SpoilerBar"));
    EXPECT_FALSE(active("/Canvas/Garage/ColorBar"));
    EXPECT_FALSE(active("/Canvas/Garage/SpoilerBar/Spoiler2/Chosen")) << "no spoiler fitted yet";
    click("/Canvas/Garage/SpoilerBar/Spoiler2");
    EXPECT_TRUE(active("/Vehicles/Vehicle0/Spoilers/Spoiler2")) << "the preview shows at once";
    EXPECT_TRUE(active("/Canvas/Garage/SpoilerBar/Spoiler2/Chosen"));
    click("/Canvas/Garage/BuySpoiler");
    // The key ends in the vehicle's number and the item's number, here vehicle 0 and spoiler 2.
    // The stored 2 marks it as bought.
    EXPECT_EQ(t.store().getInt("spoilerPurchased02", 0), 2);
    EXPECT_EQ(t.store().getInt("coins", 0), 150);
    EXPECT_TRUE(active("/Canvas/Garage/PurchaseDone"));
    // An unpaid preview goes when the player leaves.
    click("/Canvas/Garage/Tabs/Decals");
    EXPECT_FALSE(active("/Canvas/Garage/PurchaseDone")) << "another tab closes the confirmation";
    click("/Canvas/Garage/DecalBar/Decal3");
    EXPECT_TRUE(active("/Vehicles/Vehicle0/Decals/Decal3"));
    click("/Canvas/Garage/Back");
    EXPECT_FALSE(active("/Canvas/Garage"));
    EXPECT_TRUE(active("/Canvas/SelectionUI"));
    EXPECT_TRUE(active("/SelectionController"));
    // Both halves matter: the decal that was only tried on is gone, while the spoiler that was
    // paid for is still fitted.
    EXPECT_FALSE(active("/Vehicles/Vehicle0/Decals/Decal3"));
    EXPECT_TRUE(active("/Vehicles/Vehicle0/Spoilers/Spoiler2"));
    // Opening again starts on the paint bar with no other bar left over.
    click("/Canvas/SelectionUI/CustomiseButton");
    EXPECT_TRUE(active("/Canvas/Garage/ColorBar"));
    for (const char* bar : {"TyreBar", "SpoilerBar", "DecalBar"}) {
        EXPECT_FALSE(active(std::string("/Canvas/Garage/") + bar)) << bar;
    }
    // Asks the scene directly, since find() would count the missing object as a failure.
    EXPECT_EQ(t.scenes().findByPath("/Canvas/Garage/Tabs/Engine"), nullptr) << "no tab with nothing to sell";
}

// A player quick off the mark clicks on the very frame a screen first shows:
// the click comes in the frame's input, and the screen's start-up must not
// undo it (the menu hid its settings again) nor be skipped by it (the garage
// hid the showroom before it put a vehicle on the turntable).
TEST_F(FrontEndContentTest, AClickOnTheFrameAScreenLoadsIsNotLost) {
    struct Case {
        const char* scene;
        const char* button;
        std::vector<const char*> shown;
    };
    // The order matters: the checks after the loop look at the state left by the last row, the
    // showroom.
    const Case cases[] = {
        {"Qor_Menu", "/Canvas/MainMenu/Settings", {"/Canvas/SettingDialogue"}},
        {"Qor_PlayerSelection", "/Canvas/SelectionUI/CustomiseButton", {"/Canvas/Garage", "/Vehicles/Vehicle0"}},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The open() helper would not do here, as it runs two frames and the first frame of the
        // screen would be over before the click.
        ASSERT_TRUE(t.loadScene(c.scene));
        Button* button = &component<Button>(c.button);
        bool clicked = false;
        // The callback runs in the input step of the frame. std::exchange returns the old value,
        // false the first time and true afterwards, so the button is clicked once however often
        // the callback is called.
        t.engine().setReplayInput([&] {
            if (!std::exchange(clicked, true)) button->click();
        });
        t.frame();
        // Cleared before the loop goes on, because the callback refers to locals of this pass that
        // cease to exist at its end.
        t.engine().setReplayInput({});
        ASSERT_TRUE(clicked);
        for (const char* path : c.shown) EXPECT_TRUE(active(path)) << path;
        // Looks again after 30 frames, to catch a start-up step that comes late and hides the
        // screen after all.
        t.frames(30);
        for (const char* path : c.shown) EXPECT_TRUE(active(path)) << path << ", a moment later";
    }
    ASSERT_TRUE(Qor_ModelUpdation::instance) << "the garage has a vehicle to work on";
    EXPECT_EQ(Qor_ModelUpdation::instance->playerID, 0);
    // Exactly one event: the click neither kept the showroom from starting nor made it start
    // twice.
    EXPECT_EQ(t.eventCount("player selection"), 1) << "the showroom started";
}

TEST_F(FrontEndContentTest, MenuDialogsSettingsAndLeaving) {
    startGame();
    open("Qor_Menu");
    const Qor_Menu& menu = component<Qor_Menu>("/MenuController");
    // These references share one type and so fit in one list; the labels, sliders and buttons
    // below are of other types and are tested separately. The checks cover wiring only, not what
    // the references point at.
    for (const auto* ref :
         {&menu.Game_Menu, &menu.SettingDialogue, &menu.ExitDialogue, &menu.Shop, &menu.LoadingScreen, &menu.soundOnBtn,
          &menu.soundOffBtn, &menu.InAppRemove_, &menu.InAppPlAYER, &menu.InAppLevels, &menu.InAppall}) {
        EXPECT_TRUE(*ref);
    }
    EXPECT_TRUE(menu.Gameplay_Sound && menu.Sound && menu.Graphic);
    EXPECT_TRUE(menu.Remove_Text && menu.Plyers_Text && menu.levels_Text && menu.All_Text);
    EXPECT_TRUE(menu.ButtonRemoveAd && menu.ButtonAllPlyaer);
    for (const char* dialog : {"SettingDialogue", "ExitDialogue", "Shop", "LoadingScreen"}) {
        EXPECT_FALSE(active(std::string("/Canvas/") + dialog)) << dialog;
    }

    click("/Canvas/MainMenu/Settings");
    EXPECT_TRUE(active("/Canvas/SettingDialogue"));
    // The test has stored no quality itself, so by now the menu has written "High" as its default.
    EXPECT_EQ(t.store().getString("QualityLevel", ""), "High");
    EXPECT_TRUE(active("/Canvas/SettingDialogue/Window/Quality/High/Chosen"));
    click("/Canvas/SettingDialogue/Window/Quality/Low/Plain");
    EXPECT_EQ(t.store().getString("QualityLevel", ""), "Low");
    EXPECT_EQ(t.graphics().qualityLevel(), 1);
    EXPECT_TRUE(active("/Canvas/SettingDialogue/Window/Quality/Low/Chosen"));
    EXPECT_FALSE(active("/Canvas/SettingDialogue/Window/Quality/High/Chosen"));
    click("/Canvas/SettingDialogue/Window/SoundOff");
    EXPECT_EQ(t.store().getString("sound", ""), "off");
    EXPECT_EQ(t.audio().listenerVolume(), 0.0F);
    // Turning the sound off brings up the button that turns it on again.
    EXPECT_TRUE(active("/Canvas/SettingDialogue/Window/SoundOn"));
    // The slider and the sound button share the stored "sound" value, so moving the slider up
    // while the sound is off has to switch it back on.
    component<Slider>("/Canvas/SettingDialogue/Window/MenuSound/Slider").setValue(1.0F);
    EXPECT_EQ(t.store().getString("sound", ""), "on");
    component<Slider>("/Canvas/SettingDialogue/Window/Graphics/Slider").setValue(1.0F);
    // The slider at 1 gives level 2, while a stored "High" gives level 4 in the launch test
    // further down. The two controls do not use the same scale.
    EXPECT_EQ(t.graphics().qualityLevel(), 2);
    click("/Canvas/SettingDialogue/Window/Done");
    EXPECT_FALSE(active("/Canvas/SettingDialogue"));

    click("/Canvas/MainMenu/Controls/Wheel");
    EXPECT_EQ(t.store().getInt("Ok", 0), 1);
    click("/Canvas/MainMenu/Controls/Buttons");
    EXPECT_EQ(t.store().getInt("Ok", 0), 2);

    click("/Canvas/MainMenu/Exit");
    EXPECT_TRUE(active("/Canvas/ExitDialogue"));
    t.runFor(1.5);  // the exit interstitial
    click("/Canvas/ExitDialogue/Window/No");
    EXPECT_FALSE(active("/Canvas/ExitDialogue"));
    // The refusal is tested before the acceptance, so this reads the quit request while nothing
    // has set it yet.
    EXPECT_FALSE(t.runtime().os().quitRequested());
    click("/Canvas/MainMenu/Exit");
    t.runFor(1.5);
    click("/Canvas/ExitDialogue/Window/Yes");
    EXPECT_TRUE(t.runtime().os().quitRequested());
}

TEST_F(FrontEndContentTest, LevelSelectionGridsModesAndTheWayBack) {
    startGame();
    open("Qor_SelectLevel");
    const auto& levels = component<Qor_LevelSelection>("/LevelController");
    ASSERT_EQ(levels.LevelsBtn.size(), 20U);
    ASSERT_EQ(levels.LevelsBtnFlying.size(), 10U);
    for (std::size_t k = 0; k < levels.LevelsBtn.size(); ++k) {
        SceneObject& b = levels.LevelsBtn[k]->object();
        // Names count from 1 and the list from 0, so the first button is called "1" and the last
        // "20".
        EXPECT_EQ(b.name(), std::to_string(k + 1));
        EXPECT_GE(b.childCount(), 2U) << b.path() << " needs an open and a lock marker";
    }
    // A locked tile shows no open bar under its lock.
    for (const auto* list : {&levels.LevelsBtn, &levels.LevelsBtnFlying}) {
        // Covers the career and flying grids in one go. The open bar is child 0, and its own
        // switch is read, so the result does not depend on whether the grid's panel is showing.
        for (const auto& button : *list) {
            if (button->interactable) continue;
            SceneObject& b = button->object();
            EXPECT_FALSE(b.child(0)->ownActive()) << b.path() << " is locked but shows its open bar";
        }
    }
    // The marker does not block the mode: the click on Flying below still opens its grid, where
    // the first level is open and the second locked.
    EXPECT_TRUE(active("/Canvas/ModeSelection/Flying/Mode3Locked"));
    EXPECT_FALSE(active("/Canvas/ModeSelection/Sandbox/Mode4Locked")) << "the fourth mode's marker never shows";

    click("/Canvas/ModeSelection/Career");
    EXPECT_TRUE(active("/Canvas/LevelSelection"));
    click("/Canvas/LevelSelection/Modes");
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/LevelSelection"));
    click("/Canvas/ModeSelection/Flying");
    EXPECT_EQ(t.store().getInt("Mode", 0), 3);
    EXPECT_TRUE(active("/Canvas/LevelSelectionFlying"));
    EXPECT_TRUE(levels.LevelsBtnFlying[0]->interactable);
    EXPECT_FALSE(levels.LevelsBtnFlying[1]->interactable);
    click("/Canvas/LevelSelectionFlying/Modes");
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/LevelSelectionFlying"));

    // The fourth mode starts nothing until it is unlocked.
    click("/Canvas/ModeSelection/Sandbox");
    // The click is accepted, since click() would fail on a disabled button, but the player stays
    // on the mode screen and no load begins.
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/LoadingScreen"));

    click("/Canvas/ModeSelection/FreeRoam");
    // Career level one is mission 0, so with twenty career tiles 20 is the first number past them,
    // and free roam takes it.
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 20);
    EXPECT_EQ(t.store().getInt("Mode", 0), 2);
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
}

TEST_F(FrontEndContentTest, BackButtonsGoOneStepBack) {
    startGame();
    open("Qor_SelectLevel");
    click("/Canvas/TopBar/Back");
    t.runFor(3.0);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_PlayerSelection");
    // Lets the showroom finish its start-up before its own Back button is used.
    t.frames(2);
    click("/Canvas/SelectionUI/Back");
    t.runFor(3.0);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_Menu");
}

// Every loading panel, the front end's and the gameplay scenes', shows the
// progress of the background load: empty while the screen still waits, then
// as far as the engine has got.
TEST_F(FrontEndContentTest, LoadingBarsFollowTheBackgroundLoad) {
    startGame();
    const struct {
        const char* scene;
        const char* panel;
    } panels[] = {{"Qor_Menu", "/Canvas/LoadingScreen"},
                  {"Qor_PlayerSelection", "/Canvas/LoadingScreen"},
                  {"Qor_SelectLevel", "/Canvas/LoadingScreen"},
                  {"GamePlay", "/Canvas/Loading"},
                  {"FlyingMode", "/Canvas/Loading"}};
    for (const auto& c : panels) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        SceneObject* panel = find(c.panel);
        ASSERT_NE(panel, nullptr);
        // The test shows the panel itself instead of pressing the button that leads to it, so
        // nothing is loading yet and the bar can be seen empty.
        panel->setActive(true);
        t.frame();
        SceneObject* bar = find(std::string(c.panel) + "/Bar/Fill");
        ASSERT_NE(bar, nullptr) << "the panel has no bar";
        const Image* fill = bar->find<Image>();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->fillAmount(), 0.0F) << "nothing is loading yet";
        auto load = t.scenes().loadSceneAsync("Qor_SelectLevel");
        // Holds the finished load back. Otherwise the new scene would take over during the samples
        // below and the bar being watched would go away with its panel.
        load->setAllowActivation(false);
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            t.frame();
            seen.push_back(fill->fillAmount());
        }
        // Equal neighbours are allowed, so a run such as 0.3, 0.7, 1, 1, 1, 1 passes. A bar that
        // jumps from 0 straight to 1 fails the check for a value in between.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_LT(seen.front(), 1.0F) << "the bar is not full from the start";
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float f) { return f > 0.0F && f < 1.0F; }))
            << "the bar shows the load under way";
        EXPECT_EQ(seen.back(), 1.0F) << "ready, held for activation";
        // Lets the held load complete, so the next row does not open its scene with one still
        // pending.
        load->setAllowActivation(true);
        t.frames(2);
    }
}

// Locks and settings buttons carry their drawn pictures: every level lock,
// mode lock and the showroom's price of a locked vehicle shows the padlock,
// every settings button the cog, and both pictures are in the content.
TEST_F(FrontEndContentTest, LocksAndSettingsButtonsShowTheirPictures) {
    startGame();
    for (const char* picture : {"icon-lock", "icon-settings"}) {
        EXPECT_TRUE(fs::exists(kContent / "pictures" / (std::string(picture) + ".png"))) << picture;
    }
    // One matching image at or below the object is enough, but it has to be switched to draw; a
    // picture that is named and not drawn does not count.
    auto showsPicture = [](SceneObject& o, const std::string& picture) {
        for (Image* image : o.findAllBelow<Image>(true)) {
            if (image->picture == picture && image->drawn) return true;
        }
        return false;
    };
    int locks = 0;
    int settings = 0;
    for (const char* scene : {"Qor_Menu", "Qor_PlayerSelection", "Qor_SelectLevel"}) {
        open(scene);
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const std::string& name = o.name();
            // Accepts two exact names and names that end in "Locked". "Mode3Locked" has 11
            // letters, so the last six are compared from position 5. The length test comes first
            // because the subtraction would wrap around on a shorter name and compare() would
            // throw.
            const bool lock = name == "Lock" || name == "PriceObject" ||
                              (name.size() > 6 && name.compare(name.size() - 6, 6, "Locked") == 0);
            if (lock) {
                ++locks;
                EXPECT_TRUE(showsPicture(o, "icon-lock")) << o.path() << " in " << scene;
            }
            // Needs a Button as well as the name, so labels and panels with "Settings" in their
            // names are not asked for a cog.
            if (o.find<Button>() != nullptr && name.find("Settings") != std::string::npos) {
                ++settings;
                EXPECT_TRUE(showsPicture(o, "icon-settings")) << o.path() << " in " << scene;
            }
        });
    }
    // Both counts guard against names changing in the content, after which the loop would check
    // nothing and still pass.
    EXPECT_GT(locks, 0);
    EXPECT_GT(settings, 0);
}

// The menu shows which controls are in use, says what its slider ends mean,
// and its backdrop drifts slowly behind it.
TEST_F(FrontEndContentTest, MenuMarksTheChosenControlsNamesSliderEndsAndDrifts) {
    startGame();
    open("Qor_Menu");
    // The expected colours are read from the component, so a new colour scheme in the content
    // leaves the test valid.
    const auto& marks = component<ControlChoiceMarks>("/Canvas/MainMenu/Controls");
    const Image* buttons = find("/Canvas/MainMenu/Controls/Buttons")->find<Image>();
    const Image* wheel = find("/Canvas/MainMenu/Controls/Wheel")->find<Image>();
    // Nothing chosen yet: the buttons a first-time player drives with are marked.
    EXPECT_EQ(buttons->color, marks.ChosenColor);
    EXPECT_EQ(wheel->color, marks.PlainColor);
    click("/Canvas/MainMenu/Controls/Wheel");
    // A second frame after the one click() runs, so the marks have been brought up to date from
    // the new choice.
    t.frame();
    EXPECT_EQ(wheel->color, marks.ChosenColor);
    EXPECT_EQ(buttons->color, marks.PlainColor);
    click("/Canvas/MainMenu/Controls/Buttons");
    t.frame();
    EXPECT_EQ(buttons->color, marks.ChosenColor);
    EXPECT_EQ(wheel->color, marks.PlainColor);

    for (const char* slider : {"GameplaySound", "MenuSound"}) {
        const std::string at = std::string("/Canvas/SettingDialogue/Window/") + slider;
        EXPECT_EQ(find(at + "/Low")->find<Label>()->text, "Off") << slider;
        EXPECT_EQ(find(at + "/High")->find<Label>()->text, "On") << slider;
    }
    EXPECT_EQ(find("/Canvas/SettingDialogue/Window/Graphics/Low")->find<Label>()->text, "Low");

    // A copy of the position, not a view of it, so it stays put while the camera moves.
    const Vec3 before = find("/MenuCamera")->transform().position();
    t.runFor(5.0);
    // The straight distance between start and end, not the path travelled. Over five seconds the
    // limits allow an average of 0.04 to 0.8 units a second.
    const float moved = glm::length(find("/MenuCamera")->transform().position() - before);
    EXPECT_GT(moved, 0.2F) << "the backdrop stands still";
    EXPECT_LT(moved, 4.0F) << "a drift, not a jump";
}

// Every picture an image names is one of ours in content/pictures/.
TEST_F(FrontEndContentTest, EveryNamedPictureIsInTheContent) {
    std::vector<std::string> missing;
    // Gathers the missing names instead of failing at the first, so one run lists them all with
    // the objects that use them. An empty name means that no picture is set.
    auto check = [&](SceneObject& root) {
        for (const Image* image : root.findAllBelow<Image>(true)) {
            for (const std::string& picture : {image->picture, image->heldPicture}) {
                if (!picture.empty() && !fs::exists(kContent / "pictures" / (picture + ".png"))) {
                    missing.push_back(image->object().path() + ": " + picture);
                }
            }
        }
    };
    int named = 0;
    for (const auto& file : fs::directory_iterator(kContent / "templates")) {
        // A template is spawned by its file name without the extension. Pictures on objects that
        // appear only during play are found this way, as no scene holds them at load.
        SceneObject* copy = t.scenes().spawn(TemplateRef{file.path().stem().string()}, Vec3(0.0F), identityRotation());
        ASSERT_NE(copy, nullptr) << file.path();
        for (const Image* image : copy->findAllBelow<Image>(true)) named += image->picture.empty() ? 0 : 1;
        check(*copy);
    }
    for (const char* scene : {"Qor_Menu", "Qor_PlayerSelection", "Qor_SelectLevel", "GamePlay", "FlyingMode"}) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        for (std::size_t i = 0; i < t.scenes().rootCount(); ++i) {
            SceneObject* root = t.scenes().root(i);
            for (const Image* image : root->findAllBelow<Image>(true)) named += image->picture.empty() ? 0 : 1;
            check(*root);
        }
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // Counts uses, not distinct pictures, so one used twice adds two. The lower bound keeps the
    // test from passing on content that names no pictures at all.
    EXPECT_GE(named, 18) << "the emoji are drawn faces";
}

// No on-screen control of the gameplay scenes is a plain panel: each is
// drawn from its picture, and has a held one.
TEST_F(FrontEndContentTest, EveryOnScreenControlIsDrawnFromItsPictures) {
    std::vector<std::string> plain;
    int controls = 0;
    for (const char* scene : {"GamePlay", "FlyingMode"}) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        for (std::size_t i = 0; i < t.scenes().rootCount(); ++i) {
            // The path test in this loop asks rfind to look at position 0 alone, which makes it a
            // check for how the path starts: a "/Canvas/" further along does not count.
            for (const OnScreenButton* control : t.scenes().root(i)->findAllBelow<OnScreenButton>(true)) {
                // Only what the canvas draws: a stand-in button elsewhere is never on screen.
                if (control->object().path().rfind("/Canvas/", 0) != 0) continue;
                ++controls;
                const Image* image = control->object().find<Image>();
                // Both pictures are needed: without the held one, the control would have nothing
                // of its own to show while pressed.
                if (image == nullptr || image->picture.empty() || image->heldPicture.empty()) {
                    plain.push_back(std::string(scene) + control->object().path());
                }
            }
        }
    }
    EXPECT_EQ(plain, std::vector<std::string>{});
    EXPECT_GT(controls, 20) << "the controls of both scenes were seen";
}

// The stored quality holds from launch, whichever scene the run goes on to
// (a --scene start skips the menu's quality panel); the splash stores
// nothing and clicks nothing, and with nothing stored the level is left.
TEST_F(FrontEndContentTest, TheStoredQualityAppliesFromTheSplashOn) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        int level;
    };
    // The three known names lead to levels 1, 3 and 4. "Ultra" is no known name and is treated
    // like a missing entry, so both keep the 2 set beforehand.
    const Case cases[] = {{"Low", 1}, {"Medium", 3}, {"High", 4}, {"Ultra", 2}, {nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(missing)");
        // A new engine for each row, not the fixture's, so the row with nothing stored really
        // starts from an empty store.
        TestEngine e{withRealContent()};
        if (c.stored != nullptr) e.store().setString("QualityLevel", c.stored);
        // Set before the splash loads, to a level that none of the known names gives. A result of
        // 2 therefore means that the splash left the level alone.
        e.graphics().setQualityLevel(2);
        ASSERT_TRUE(e.loadScene("Qor_SplashScene"));
        e.frame();
        ASSERT_TRUE(e.loadScene("GamePlay"));
        e.frame();
        EXPECT_EQ(e.graphics().qualityLevel(), c.level);
        // The key must exist exactly when the test wrote it, so the splash may not save a default
        // of its own.
        EXPECT_EQ(e.store().hasKey("QualityLevel"), c.stored != nullptr);
        EXPECT_TRUE(e.audio().oneShots().empty()) << "no click";
    }
}

// content/scenarios/frontend-reward-rise.txt: a reward rises as "+100"
// beside the counter, which shows the new balance at once.
TEST_F(FrontEndContentTest, ScenarioRewardRisesBesideTheCounter) {
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    EXPECT_EQ(runner.run(parseScenario(readFile(kContent / "scenarios" / "frontend-reward-rise.txt"))), 0) << out.str();
    // run() returns the number of failed steps, which is 0 for an empty script too. The count of
    // passed checks makes sure the scenario still tests something.
    EXPECT_GE(runner.passed(), 9) << out.str();
}

// content/scenarios/frontend-offers.txt: the video offers say what they do
// and open it on the spot.
TEST_F(FrontEndContentTest, ScenarioOffersSayWhatTheyDoAndOpenItAtOnce) {
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    // The runner's log goes into a local stream and is printed only on failure, where it shows
    // which step went wrong.
    EXPECT_EQ(runner.run(parseScenario(readFile(kContent / "scenarios" / "frontend-offers.txt"))), 0) << out.str();
    EXPECT_GT(runner.passed(), 20) << out.str();
}

// The authored walk of content/scenarios/frontend.txt, in this process.
TEST_F(FrontEndContentTest, ScenarioFromTheSplashToCareerLevelOne) {
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    const int failed = runner.run(parseScenario(readFile(kContent / "scenarios" / "frontend.txt")));
    EXPECT_EQ(failed, 0) << out.str();
    EXPECT_GT(runner.passed(), 40) << out.str();
    // Missions count from 0, so career level one is mission 0.
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 0);
    // With the gameplay scene in the content, the walk ends inside the level. Without it, the game
    // stays on level selection with the loading panel showing, and that is accepted as the end of
    // the walk.
    if (fs::exists(kContent / "scenes" / "GamePlay.json")) {
        EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
    } else {
        EXPECT_EQ(t.scenes().activeSceneName(), "Qor_SelectLevel");
        EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    }
}

// Two runs of the game on one save folder: what the first bought, the second still owns.
TEST(FrontEndSaveTest, PurchasesSurviveARestartOfTheGame) {
    const fs::path binary = WH_BINARY;
    // The test starts the real program, which this test target may be built without, so a missing
    // binary skips the test instead of failing it.
    if (!fs::exists(binary)) GTEST_SKIP() << "build the wheelhouse target first: " << binary;
    // The process id in the name keeps test runs at the same time from sharing a save folder. The
    // folder is emptied first in case an earlier process had the same id.
    const fs::path dir = fs::temp_directory_path() / ("wheelhouse-frontend-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    // Both runs get the same save folder, which is the point of the test, but an output file each.
    // The quotes keep paths with spaces in one piece, and a result of 0 means the program ran and
    // exited with success.
    auto run = [&](const std::string& args, const std::string& name) {
        const std::string cmd = "'" + binary.string() + "' --headless --content '" + kContent.string() +
                                "' --save-dir '" + (dir / "save").string() + "' " + args + " > '" +
                                (dir / (name + ".out")).string() + "' 2>&1";
        return std::system(cmd.c_str());
    };
    EXPECT_EQ(run("--script '" + (kContent / "scenarios" / "frontend.txt").string() + "'", "first"), 0)
        << readFile(dir / "first.out");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the second run reads it. The expected values are what frontend.txt leaves
    // behind: vehicle 1, its colour 3 and 1400 coins. Changing the purchases there means changing
    // them here.
    std::ofstream(dir / "second.txt") << "frames 2\n"
                                         "expect-string UnlockedPlayer1 Purchased\n"
                                         "expect-int colorPurchased13 2\n"
                                         "expect-int coins 1400\n"
                                         "click /Canvas/SelectionUI/Next\n"
                                         "expect-active /Canvas/SelectionUI/PlayBtn true\n"
                                         "expect-active /Canvas/SelectionUI/BuyButton false\n"
                                         "click /Canvas/SelectionUI/CustomiseButton\n"
                                         "expect-text /Canvas/Garage/ColorBar/Color3/Price Purchased\n"
                                         "expect-text /Canvas/Garage/ColorBar/Color2/Price Price:100\n";
    // Starts straight in the showroom, so what it shows as owned comes from the save folder and
    // not from anything bought in this run.
    EXPECT_EQ(run("--scene Qor_PlayerSelection --script '" + (dir / "second.txt").string() + "'", "second"), 0)
        << readFile(dir / "second.out");
    // The checks above do not stop the test when they fail, so the folder is removed in that case
    // too; their messages have read the logs by then.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wh::test
