// The start-up services: the consent start-up, the analytics start-up and
// the cross-promotion tile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/Services.h"
#include "engine/runtime/Engine.h"
#include "engine/sdk/JsonlAnalytics.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/store/Store.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "game/startup/CrossPromotionTile.h"
#include "game/startup/Qor_AnalyticsStartup.h"
#include "game/startup/Qor_ConsentStartup.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Runs the start-up components in real engines and judges them by log lines, stored state and
// opened addresses. The consent component asks the consent service on activation; the answer may
// come from another thread, and the ad start that follows has to wait for a frame of the main
// loop. Some tests use the local consent service, while others use one that keeps the callbacks
// until the test calls them. The analytics and promotion tests activate a component and check what
// the engine's services recorded.
constexpr const char* kInitialization = "Loading the rewarded ad.11111";  // the first line Initialization writes

admanager& makeFacade(SceneService& scenes) {
    auto& o = scenes.createObject("Ads");
    return o.addComponent<admanager>();
}

void addConsentStartup(SceneService& scenes) { scenes.createObject("Consent").addComponent<Qor_ConsentStartup>(); }

// ---- consent start-up with the local consent service (headless: no form, nobody decides)

TEST(ConsentStartupTest, AHeadlessFirstLaunchRecordsNoDecisionAndInitialisesAdsAsWithoutAForm) {
    LogLines lines;
    TestEngine t;
    admanager& ads = makeFacade(t.scenes());
    addConsentStartup(t.scenes());
    EXPECT_FALSE(lines.has(kInitialization));  // the answer's work waits for the main loop
    t.frames(4);
    // An empty optional means that nobody has answered, which is not the same as a refusal, and so
    // no decision file may exist either.
    EXPECT_EQ(t.consent().decision(), std::nullopt);
    EXPECT_FALSE(t.consent().pendingForm());
    EXPECT_FALSE(std::filesystem::exists(t.consent().filePath()));
    EXPECT_EQ(lines.count(kInitialization), 1);
    EXPECT_TRUE(ads.isInitialized);
    EXPECT_TRUE(ads.interstitial);
    EXPECT_TRUE(ads.rewardedAd);
}

TEST(ConsentStartupTest, AStoredDecisionInitialisesWithoutAForm) {
    LogLines lines;
    TestEngine t;
    makeFacade(t.scenes());
    t.consent().decide(true);  // the player answered on an earlier launch
    addConsentStartup(t.scenes());
    t.frames(2);
    ASSERT_TRUE(t.consent().decision());
    // A second start-up object stands for a second launch within the same engine, so
    // Initialization runs twice while the SDK must start once.
    addConsentStartup(t.scenes());  // as on the next launch
    EXPECT_FALSE(t.consent().pendingForm());
    t.frames(3);
    EXPECT_EQ(lines.count(kInitialization), 2);
    EXPECT_EQ(lines.count("Initializati11111"), 1);  // the SDK starts once
}

TEST(ConsentStartupTest, WithoutAFacadeItSaysSoAndNothingBreaks) {
    LogLines lines;
    TestEngine t;
    addConsentStartup(t.scenes());
    t.frames(3);
    bool reported = false;
    // Looks for an error line that names the facade's type and leaves the rest of the wording
    // open.
    for (const auto& l : lines.lines()) reported |= l.error && l.text.find("admanager") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(lines.has(kInitialization));
}

// ---- consent start-up with a consent service that the test answers by hand

class ManualConsent final : public ConsentService {
public:
    // Keeps the callback without calling it, so the test chooses when the answer comes and on
    // which thread. A second request would replace the callback of the first.
    void requestInfo(std::function<void(bool, bool)> done) override {
        ++infoRequests;
        info = std::move(done);
    }
    void showFormIfRequired(std::function<void()> done) override {
        ++formRequests;
        form = std::move(done);
    }
    int infoRequests = 0;
    int formRequests = 0;
    std::function<void(bool, bool)> info;
    std::function<void()> form;
};

// A real engine whose consent service is the hand-answered one.
class ManualConsentEngine {
public:
    ManualConsentEngine() : root_(std::filesystem::temp_directory_path() / ("wheelhouse-consent-" + unique())) {
        // The types are registered once for the process, although an engine is built for each
        // case: a static local runs its initialiser a single time.
        static const bool registered = [] {
            registerAllTypes();
            return true;
        }();
        (void)registered;
        std::filesystem::create_directories(root_ / "content" / "scenes");
        ServiceOptions options;
        options.saveDir = root_ / "save";
        options.memoryStore = true;
        std::string error;
        EXPECT_TRUE(options.ads.applyText("fill=1,latency=0,length=1,fail-open=0", error)) << error;
        auto built = buildServices(options, error);
        // A constructor has no result to report a failure with, and going on would dereference an
        // empty result, so it throws.
        if (!built) throw std::runtime_error(error);
        auto manual = std::make_unique<ManualConsent>();
        // The raw pointer is taken before ownership moves into the services. It stays usable only
        // as long as the engine that owns them.
        consent = manual.get();
        built->services.consent = std::move(manual);
        engine =
            std::make_unique<Engine>(EngineConfig{root_ / "content", 1, true, false, {}}, std::move(built->services));
        Qor_SecretData::useStore(&engine->store());
    }
    ~ManualConsentEngine() {
        engine.reset();
        // The progress object must not keep a pointer to the store of the engine that was just
        // destroyed.
        Qor_SecretData::useStore(nullptr);
        std::error_code ec;
        // The folder goes last, when the engine no longer uses it. The overload with an error code
        // reports a failure there, so the destructor does not throw over it.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would share the raw consent pointer and delete the same folder a second time.
    ManualConsentEngine(const ManualConsentEngine&) = delete;
    ManualConsentEngine& operator=(const ManualConsentEngine&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0F / 60.0F);
    }

    std::unique_ptr<Engine> engine;
    ManualConsent* consent = nullptr;

private:
    static std::string unique() {
        static int n = 0;
        // The process id separates test programs that run at the same time, and the counter
        // separates engines within one program, which gives endings such as 4321-0 and 4321-1.
        return std::to_string(::getpid()) + "-" + std::to_string(n++);
    }
    std::filesystem::path root_;
};

// Runs an SDK answer on another thread, as a vendor SDK may.
void fromAnotherThread(const std::function<void()>& answer) { std::thread(answer).join(); }

TEST(ConsentStartupTest, TheConsentAnswerDecidesWhenAdsStart) {
    struct Case {
        bool canRequestAds;
        bool formAvailable;
        bool showsForm;
    };
    const Case cases[] = {
        {true, false, false},   // consent already given
        {true, true, false},    // ads allowed: no need to wait for a form
        {false, true, true},    // ask first
        {false, false, false},  // nothing to ask with: ads start (non-personalised is the SDK's business)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.canRequestAds) + "/" + std::to_string(c.formAvailable));
        LogLines lines;
        ManualConsentEngine run;
        makeFacade(run.engine->scenes());
        addConsentStartup(run.engine->scenes());
        // The request goes out on activation, before any frame, so the callback is already there
        // to be called.
        ASSERT_EQ(run.consent->infoRequests, 1);
        // The helper joins its thread, so the callback has returned before the next check and no
        // race can hide a start on the wrong thread.
        fromAnotherThread([&] { run.consent->info(c.canRequestAds, c.formAvailable); });
        EXPECT_FALSE(lines.has(kInitialization));  // not on the SDK's thread
        run.frames(1);
        EXPECT_EQ(run.consent->formRequests, c.showsForm ? 1 : 0);
        // In the three cases without a form one frame is enough to start the ads. In the case with
        // a form the count stays at 0 until the form has been answered and another frame has run.
        EXPECT_EQ(lines.count(kInitialization), c.showsForm ? 0 : 1);
        if (c.showsForm) {
            run.frames(5);
            EXPECT_FALSE(lines.has(kInitialization));  // the player has not answered yet
            fromAnotherThread([&] { run.consent->form(); });
            run.frames(1);
            EXPECT_EQ(lines.count(kInitialization), 1);
        }
        const auto init = lines.firstStartingWith(kInitialization);
        // The log line carries the id of the thread that wrote it, which must be the one running
        // the frames.
        EXPECT_EQ(init.thread, std::this_thread::get_id());
    }
}

TEST(ConsentStartupTest, AFormHandledAfterTheStartupSceneIsGoneStillStartsAds) {
    LogLines lines;
    ManualConsentEngine run;
    auto& scenes = run.engine->scenes();
    auto& ads = makeFacade(scenes);
    // Marks the facade to survive scene changes, as it still has to be there when the late answer
    // arrives.
    scenes.keepAcrossLoads(ads.object());
    auto& startup = scenes.createObject("Consent");
    startup.addComponent<Qor_ConsentStartup>();
    fromAnotherThread([&] { run.consent->info(false, true); });
    run.frames(1);
    ASSERT_EQ(run.consent->formRequests, 1);
    // The component that asked for the form is gone before the answer comes, so the stored
    // callback has to reach the ads without it.
    scenes.destroy(startup);  // the splash has moved on to the menu
    run.frames(2);
    fromAnotherThread([&] { run.consent->form(); });
    run.frames(3);
    EXPECT_EQ(lines.count(kInitialization), 1);
    EXPECT_TRUE(ads.isInitialized);
}

// ---- analytics start-up

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, so the search for the event below then
    // fails and prints it.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AnalyticsStartupTest, CollectionStartsOnlyWithTheStartup) {
    TestEngine t;
    EXPECT_FALSE(t.analytics().collectionEnabled());
    t.analytics().logEvent("before");
    t.object("Analytics").addComponent<Qor_AnalyticsStartup>();
    EXPECT_TRUE(t.analytics().collectionEnabled());
    t.analytics().logEvent("PlayBtn");
    // The file is read while the engine is still running, so the event must already have reached
    // it and not wait for shutdown.
    const std::string written = readFile(t.saveDir() / JsonlAnalytics::kFileName);
    EXPECT_NE(written.find("\"PlayBtn\""), std::string::npos) << written;
    EXPECT_EQ(written.find("\"before\""), std::string::npos) << written;
    EXPECT_EQ(t.eventCount("before"), 1);  // counted, not written
}

TEST(AnalyticsStartupTest, AServiceThatCannotRunStaysOffAndSaysWhy) {
    LogLines lines;
    TestEngine t;
    // A file where the save folder should be: the analytics file cannot be made.
    std::filesystem::remove_all(t.saveDir());
    std::ofstream(t.saveDir()) << "not a folder";
    t.object("Analytics").addComponent<Qor_AnalyticsStartup>();
    EXPECT_FALSE(t.analytics().collectionEnabled());
    bool reported = false;
    for (const auto& l : lines.lines()) reported |= l.error && l.text.find("analytics start-up") != std::string::npos;
    EXPECT_TRUE(reported);
    // The path now holds a plain file, and removing it leaves no leftover behind.
    std::filesystem::remove(t.saveDir());
}

// ---- cross-promotion tile

class CrossPromotionTileTest : public ::testing::Test {
protected:
    struct Tile {
        SceneObject* object;
        CrossPromotionTile* tile;
        Image* image;
        Button* button;
    };
    Tile make(const std::string& link = "https://example.org/other-game", const std::string& picture = "promo_tile") {
        auto& o = t.object("Promo");
        // The tile applies its picture on activation, so link and picture have to be set while the
        // object is off.
        o.setActive(false);
        auto& image = o.addComponent<Image>();
        // A dark colour to begin with, so a tile that left the tint alone would be noticed.
        image.color = Color{0.2F, 0.2F, 0.3F, 1.0F};
        auto& button = o.addComponent<Button>();
        auto& tile = o.addComponent<CrossPromotionTile>();
        tile.link = link;
        tile.picture = picture;
        o.setActive(true);
        return {&o, &tile, &image, &button};
    }
    const std::vector<std::string>& opened() { return t.engine().desktopOs().openedAddresses(); }

    TestEngine t;
};

TEST_F(CrossPromotionTileTest, ShowsItsPictureAndAClickOpensItsLink) {
    Tile tile = make();
    EXPECT_EQ(tile.image->picture, "promo_tile");
    // Untinted: the panel's colour would darken the picture.
    EXPECT_EQ(tile.image->color, (Color{1.0F, 1.0F, 1.0F, 1.0F}));
    tile.button->click();
    ASSERT_EQ(opened().size(), 1U);
    EXPECT_EQ(opened()[0], "https://example.org/other-game");
    // Also callable from an authored control.
    const Operation* op = tile.tile->type().findOperation("OpenLink");
    // Stops the test here if the operation is not registered, because the next line dereferences
    // the pointer.
    ASSERT_NE(op, nullptr);
    // The operation opens the link a second time, so the list grows from one address to two.
    op->call(*tile.tile, ArgValue{});
    EXPECT_EQ(opened().size(), 2U);
}

TEST_F(CrossPromotionTileTest, ThePictureCanGoToAnotherImage) {
    auto& holder = t.object("Art");
    // The image sits on another object and the promo object has none, so the picture can arrive
    // only through the assigned handle.
    auto& art = holder.addComponent<Image>();
    auto& o = t.object("Promo");
    o.setActive(false);
    auto& tile = o.addComponent<CrossPromotionTile>();
    tile.picture = "promo_tile";
    tile.image = art.handle<Image>();
    o.setActive(true);
    EXPECT_EQ(art.picture, "promo_tile");
}

TEST_F(CrossPromotionTileTest, HidesWhenAdsAreRemoved) {
    // Only a stored 1 counts as ads removed: with 0 or 2 the tile stays visible.
    for (const auto& [stored, hidden] : {std::pair{0, false}, std::pair{2, false}, std::pair{1, true}}) {
        SCOPED_TRACE(stored);
        t.store().setInt("removeads", stored);
        Tile tile = make();
        EXPECT_EQ(tile.object->ownActive(), !hidden);
        // Each round builds a new tile under the same name, so the old one is destroyed first and
        // a frame is run.
        t.scenes().destroy(*tile.object);
        t.frame();
    }
}

TEST_F(CrossPromotionTileTest, HidesWithinAFrameOnceAdsAreRemovedWhileShown) {
    Tile tile = make();
    t.frame();
    EXPECT_TRUE(tile.object->ownActive());
    // checkAd writes the removeads key, and the tile that is already showing has to notice this
    // during the next frame.
    Qor_SecretData::Instance().checkAd(1);
    t.frame();
    EXPECT_FALSE(tile.object->ownActive());
    tile.button->click();  // a hidden tile opens nothing
    EXPECT_TRUE(opened().empty());
}

TEST_F(CrossPromotionTileTest, AMissingOrRefusedLinkOpensNothingAndIsLogged) {
    for (const std::string link : {"", "ftp://example.org/other-game"}) {
        SCOPED_TRACE(link);
        // A new log capture for each link keeps an error from the first round from satisfying the
        // check in the second.
        LogLines lines;
        Tile tile = make(link);
        tile.button->click();
        // The address list belongs to the engine and is not cleared between rounds, so it must
        // still be empty after both links.
        EXPECT_TRUE(opened().empty());
        bool reported = false;
        for (const auto& l : lines.lines()) reported |= l.error;
        EXPECT_TRUE(reported);
        t.scenes().destroy(*tile.object);
        t.frame();
    }
}

}  // namespace
}  // namespace wh::test
