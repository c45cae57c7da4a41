// An on/off setting of the settings panel (reduced motion): the button stores
// it under its key, the label says which is on, and the choice holds when the
// panel comes back.

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

TEST(SettingToggleTest, StoresTheChoiceAndShowsItAgainWhenThePanelReturns) {
    TestEngine t;
    t.writeScene("Settings", R"({"objects": [
        {"name": "Motion", "components": [
            {"type": "SettingToggle", "key": "ReducedMotion", "label": "/Motion/Text",
             "OnText": "MOTION: REDUCED", "OffText": "MOTION: FULL"},
            {"type": "Button", "onClick": [{"target": "/Motion", "call": "SettingToggle.Toggle"}]}],
         "children": [{"name": "Text", "components": [{"type": "Label", "text": "?"}]}]}]})");
    ASSERT_TRUE(t.loadScene("Settings"));
    t.frame();
    auto text = [&] { return t.scenes().findByPath("/Motion/Text")->find<Label>()->text; };
    EXPECT_EQ(text(), "MOTION: FULL");
    EXPECT_FALSE(t.store().hasKey(VehicleCamera::kReducedMotionKey)) << "showing the setting stores nothing";

    t.scenes().findByPath("/Motion")->find<Button>()->click();
    EXPECT_EQ(t.store().getInt(VehicleCamera::kReducedMotionKey), 1);
    EXPECT_EQ(text(), "MOTION: REDUCED");

    ASSERT_TRUE(t.loadScene("Settings"));
    t.frame();
    EXPECT_EQ(text(), "MOTION: REDUCED") << "the stored choice shows when the panel is built again";
    t.scenes().findByPath("/Motion")->find<Button>()->click();
    EXPECT_EQ(t.store().getInt(VehicleCamera::kReducedMotionKey), 0);
    EXPECT_EQ(text(), "MOTION: FULL");
}

}  // namespace
}  // namespace wh::test
