// The game's own screens drawn through EGL from the real content and held
// against pictures kept in tests/golden, with a tolerance for rounding. When
// a change of the content or the renderer is meant, make them again with
//   WH_UPDATE_GOLDEN=1 ./build/wh_tests --gtest_filter='GoldenPictureTest.*'
// and look at them before committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/sdk/LocalOverlays.h"
#include "engine/store/Store.h"
#include "engine/window/WindowRig.h"
#include "game/progress/Qor_SecretData.h"

namespace wh::test {
namespace {

// Holds a table of screens, each with a name and the steps that bring a fresh engine to it. The
// parameterised test runs those steps, draws one picture and either stores it as the golden file
// or compares it with the stored one. A second test needs no stored file: it draws one unchanged
// state four times and compares the first picture with the last.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr double kMeanTolerance = 2.0;     // levels of 255, averaged over every channel
constexpr int kPixelTolerance = 40;        // a pixel differs when a channel is off by more
// At 640 by 360 there are 230400 pixels, so 1152 may differ and the 1153rd fails the test.
constexpr double kDifferentShare = 0.005;  // of the pixels that may differ

// The pictures sit beside the content folder in the source tree: /src/content gives
// /src/tests/golden. The macro must not end in a slash, since parent_path would then strip only
// the slash.
const std::filesystem::path kGolden = std::filesystem::path(WH_SOURCE_CONTENT_DIR).parent_path() / "tests" / "golden";

// The name serves as the golden file's name and as the test's suffix, so it must be unique and
// made of characters GoogleTest accepts in a test name.
struct Screen {
    const char* name;
    std::function<void(TestEngine&)> reach;
};

void fromSplash(TestEngine& t) {
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
}

const Screen kScreens[] = {
    {"menu",
     [](TestEngine& t) {
         fromSplash(t);
         ASSERT_TRUE(t.loadScene("Qor_Menu"));
         t.runFor(1.0);
     }},
    {"showroom",
     [](TestEngine& t) {
         fromSplash(t);
         ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
         t.runFor(1.0);
     }},
    {"garage",
     [](TestEngine& t) {
         fromSplash(t);
         ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
         t.runFor(0.5);
         SceneObject* customise = t.scenes().findByPath("/Canvas/SelectionUI/CustomiseButton");
         ASSERT_NE(customise, nullptr);
         customise->find<Button>()->click();
         t.runFor(0.5);
     }},
    {"modes",
     [](TestEngine& t) {
         fromSplash(t);
         ASSERT_TRUE(t.loadScene("Qor_SelectLevel"));
         t.runFor(1.0);
     }},
    {"levels",
     [](TestEngine& t) {
         fromSplash(t);
         // Stored before the scene loads, so the value is already there when the scene starts.
         t.store().setInt("Level", 3);
         ASSERT_TRUE(t.loadScene("Qor_SelectLevel"));
         t.runFor(0.5);
         SceneObject* career = t.scenes().findByPath("/Canvas/ModeSelection/Career");
         ASSERT_NE(career, nullptr);
         career->find<Button>()->click();
         t.runFor(0.5);
     }},
    // A flying course starts without an interstitial over its loading screen.
    {"loading",
     [](TestEngine& t) {
         fromSplash(t);
         ASSERT_TRUE(t.loadScene("Qor_SelectLevel"));
         t.runFor(0.5);
         // The order matters: the mode's button is clicked first, and the level's button is looked
         // up only after the 0.3 seconds that follow.
         for (const char* path : {"/Canvas/ModeSelection/Flying", "/Canvas/LevelSelectionFlying/LevelsPanelFlying/1"}) {
             SceneObject* button = t.scenes().findByPath(path);
             ASSERT_NE(button, nullptr) << path;
             button->find<Button>()->click();
             t.runFor(0.3);
         }
     }},
    {"mission",
     [](TestEngine& t) {
         fromSplash(t);
         t.store().setInt("Mode", 1);
         // This value is reached through a singleton and not through the engine made for the test,
         // so it is set here and not left to whatever ran before.
         Qor_SecretData::Instance().CurrentMission = 0;
         ASSERT_TRUE(t.loadScene("GamePlay"));
         t.runFor(1.0);
     }},
};

class GoldenPictureTest : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenPictureTest, LooksAsKept) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    GetParam().reach(t);
    // A failed ASSERT inside the steps returns only from the function it is in, so the test has to
    // stop itself before drawing a screen that was not reached.
    if (HasFatalFailure()) return;
    LocalOverlays overlays(&t.ads(), nullptr);
    PictureRig rig(t.contentDir(), &overlays);
    const Picture& shot = rig.draw(t.engine(), kWidth, kHeight);
    EXPECT_LE(rig.renderer().renderer().stats().drawCalls, 200) << "a frame within the draw-call budget";

    const auto golden = kGolden / (std::string(GetParam().name) + ".png");
    std::string error;
    // Only the variable's presence counts, so even an empty value or 0 rewrites the pictures. Such
    // a run returns before any comparison, though the draw-call budget above is still checked.
    if (std::getenv("WH_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(kGolden);
        ASSERT_TRUE(PngFile::write(shot, golden, error)) << error;
        return;
    }
    Picture kept;
    ASSERT_TRUE(PngFile::read(golden, kept, error)) << error;
    // The loop below indexes both pictures by the constants, so a kept picture of another size
    // must stop the test here.
    ASSERT_EQ(kept.width, kWidth);
    ASSERT_EQ(kept.height, kHeight);
    double total = 0.0;
    std::size_t different = 0;
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(shot.rgba[i * 4 + c]) - static_cast<int>(kept.rgba[i * 4 + c]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > kPixelTolerance) ++different;
    }
    const double mean = total / static_cast<double>(pixels * 3);
    const double share = static_cast<double>(different) / static_cast<double>(pixels);
    // The two limits catch different faults. Every channel off by 3 gives a mean of 3 and fails,
    // though no pixel passes 40. One pixel in a hundred off by 100 gives a mean of only 1, but its
    // share of 0.01 fails.
    if (mean > kMeanTolerance || share > kDifferentShare) {
        // Written to the temporary folder so that a failing run leaves the golden picture as it
        // was.
        const auto actual =
            std::filesystem::temp_directory_path() / (std::string("wheelhouse-") + GetParam().name + ".png");
        PngFile::write(shot, actual, error);
        ADD_FAILURE() << GetParam().name << ": mean difference " << mean << ", " << share * 100.0
                      << "% of pixels differ; this run's picture is " << actual.string();
    }
}

// Later frames shade from the kept shadow map (nothing moved): they must
// look as the first, which drew every shadow afresh.
TEST(KeptShadowPictureTest, TheMissionLooksTheSameFromTheKeptShadows) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    kScreens[3].reach(t);
    if (HasFatalFailure()) return;
    LocalOverlays overlays(&t.ads(), nullptr);
    PictureRig rig(t.contentDir(), &overlays);
    // Held by value, so the draws that follow cannot change it. The engine is not advanced between
    // draws, which leaves the renderer as the only source of a difference.
    const Picture first = rig.draw(t.engine(), kWidth, kHeight);
    Picture later;
    for (int i = 0; i < 3; ++i) later = rig.draw(t.engine(), kWidth, kHeight);
    ASSERT_EQ(first.rgba.size(), later.rgba.size());
    std::size_t different = 0;
    // Compares every byte, alpha included, with no tolerance, because both pictures come from the
    // same renderer in the same run.
    for (std::size_t i = 0; i < first.rgba.size(); ++i) different += first.rgba[i] != later.rgba[i] ? 1 : 0;
    EXPECT_EQ(different, 0U) << "channels that differ";
}

// Names each case after its screen, so a failure reads LooksAsKept/menu and not LooksAsKept/0.
INSTANTIATE_TEST_SUITE_P(Screens, GoldenPictureTest, ::testing::ValuesIn(kScreens),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace wh::test
