// The showroom's vehicle name stays clear of the price panel and of the
// buttons under it for every vehicle of the list, locked or not, on the
// screen shapes the game meets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/UiLayout.h"
#include "game/vehicles/Qor_ModelsChoose.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Where the window draws o: its rectangle placed inside each ancestor's in turn.
ScreenRect placed(const SceneObject& o, int width, int height) {
    // Ancestors go in at the front, so the root comes first and o last; a child's rectangle can
    // only be placed once its parent's is known.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* p = &o; p != nullptr; p = p->parent()) chain.insert(chain.begin(), p);
    // Empty insets: no notch or other cut-out narrows the screen here.
    Placement at = UiLayout::screen(width, height, {});
    const float unit = UiLayout::scaleFor(width, height);
    for (const SceneObject* p : chain) {
        // An object without a UiRect leaves the placement as it is, so its children are placed in
        // the nearest ancestor that has one.
        if (const UiRect* rect = p->find<UiRect>()) at = UiLayout::place(*rect, at, unit);
    }
    return at.drawn;
}

TEST(ShowroomLayoutTest, TheVehicleNameIsNeverUnderThePriceOrAButton) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    t.frames(2);
    auto* selection = Qor_ModelsChoose::instance.get();
    ASSERT_NE(selection, nullptr);
    SceneObject* name = t.scenes().findByPath("/Canvas/SelectionUI/VehicleName");
    ASSERT_NE(name, nullptr);
    const char* const others[] = {"PriceObject", "BuyButton", "BuyWithGems", "PlayBtn", "CustomiseButton"};
    // 16:9, 20:9 and 4:3.
    const int shapes[][2] = {{1280, 720}, {2400, 1080}, {1024, 768}};
    int lockedSeen = 0;
    for (std::size_t k = 0; k < selection->Players.size(); ++k) {
        // Keeps k in step with the screen: the list has to open at vehicle 0, and each click on
        // Next has to move on by exactly one.
        ASSERT_EQ(selection->Current_, static_cast<int>(k));
        ASSERT_TRUE(name->live());
        EXPECT_EQ(name->find<Label>()->text, selection->Players[k].playerStats);
        if (selection->Players[k].Locked) ++lockedSeen;
        for (const char* other : others) {
            SceneObject* o = t.scenes().findByPath(std::string("/Canvas/SelectionUI/") + other);
            ASSERT_NE(o, nullptr) << other;
            // Which of these show depends on the vehicle; a hidden one cannot cover the name.
            if (!o->live()) continue;
            for (const auto& shape : shapes) {
                EXPECT_FALSE(UiLayout::overlap(placed(*name, shape[0], shape[1]), placed(*o, shape[0], shape[1])))
                    << selection->Players[k].playerStats << ": the name is under " << other << " on " << shape[0] << "x"
                    << shape[1];
            }
        }
        t.scenes().findByPath("/Canvas/SelectionUI/Next")->find<Button>()->click();
        t.frames(2);
    }
    // Guards the loop itself: with few locked vehicles visited, the overlap checks could pass
    // without having met the locked layout.
    EXPECT_GE(lockedSeen, 5) << "the locked vehicles were not shown";
}

}  // namespace
}  // namespace wh::test
