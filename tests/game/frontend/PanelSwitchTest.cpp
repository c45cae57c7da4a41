// Panels shown and hidden by authored buttons.

#include <gtest/gtest.h>

#include "game/frontend/PanelSwitch.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Clicks authored buttons and checks which panels are shown afterwards. Each onClick entry names a
// target object, a PanelSwitch method and a panel path as its argument, and one click runs both
// entries of a button. Open therefore shows Dialog and hides Menu, and Close, which sits inside
// Dialog, swaps them back.
TEST(PanelSwitchTest, ButtonsShowAndHideTheNamedPanels) {
    TestEngine t;
    t.writeScene("Dialogs", R"({"objects": [{"name": "Canvas", "components": [{"type": "PanelSwitch"}], "children": [
        {"name": "Menu"},
        {"name": "Dialog", "active": false, "children": [
            {"name": "Close", "components": [{"type": "Button", "onClick": [
                {"target": "/Canvas", "call": "PanelSwitch.Hide", "arg": "/Canvas/Dialog"},
                {"target": "/Canvas", "call": "PanelSwitch.Show", "arg": "/Canvas/Menu"}]}]}]},
        {"name": "Open", "components": [{"type": "Button", "onClick": [
            {"target": "/Canvas", "call": "PanelSwitch.Show", "arg": "/Canvas/Dialog"},
            {"target": "/Canvas", "call": "PanelSwitch.Hide", "arg": "/Canvas/Menu"}]}]}]}]})");
    ASSERT_TRUE(t.loadScene("Dialogs"));
    t.frame();
    SceneObject* menu = t.scenes().findByPath("/Canvas/Menu");
    // Dialog is authored inactive, so this lookup relies on findByPath reaching inactive objects
    // too.
    SceneObject* dialog = t.scenes().findByPath("/Canvas/Dialog");
    t.scenes().findByPath("/Canvas/Open")->find<Button>()->click();
    EXPECT_TRUE(dialog->ownActive());
    EXPECT_FALSE(menu->ownActive());
    t.scenes().findByPath("/Canvas/Dialog/Close")->find<Button>()->click();
    EXPECT_FALSE(dialog->ownActive());
    EXPECT_TRUE(menu->ownActive());
}

TEST(PanelSwitchTest, MissingPanelChangesNothing) {
    TestEngine t;
    auto& owner = t.object("Canvas");
    auto& panelSwitch = owner.addComponent<PanelSwitch>();
    t.frame();
    // A null panel must be ignored by both calls. In particular Hide must not fall back to the
    // object that carries the component, which is why the owner is checked.
    panelSwitch.Show(nullptr);
    panelSwitch.Hide(nullptr);
    EXPECT_TRUE(owner.ownActive());
}

}  // namespace
}  // namespace wh::test
