// Fingers on the real mission screen, through the scenario's touch command:
// each finger holds the control it pressed first, gas stays down while
// another finger steers or sounds the horn, a finger sliding off a control
// lets it go, and the steering wheel turns under a dragging finger.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/store/Store.h"
#include "engine/window/UiLayout.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

constexpr const char* kControls = "/Canvas/HUD/CarControls/";

class FingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
        t.store().setInt("Mode", 1);
        t.store().setInt("selectedPlayer", 0);
        Qor_SecretData::Instance().CurrentMission = 0;
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.runFor(0.5);
        car = t.scenes().findByPath("/Vehicles/Car0");
        ASSERT_NE(car, nullptr);
        const auto controllers = car->findAllBelow<VehicleController>(false);
        ASSERT_FALSE(controllers.empty());
        drive = controllers.front();
    }

    // The layout rectangle of an element on the reference screen.
    static ScreenRect placed(SceneObject& o) {
        const ScreenRect screen{0.0F, 0.0F, UiLayout::kReferenceWidth, UiLayout::kReferenceHeight};
        const auto* ur = o.find<UiRect>();
        if (ur == nullptr) return screen;
        const ScreenRect parent = o.parent() != nullptr ? placed(*o.parent()) : screen;
        ScreenRect r = UiLayout::place(*ur, parent, 1.0F);
        r.x += o.transform().localPosition().x;
        r.y -= o.transform().localPosition().y;
        return r;
    }
    std::string at(const std::string& control) {
        SceneObject* o = t.scenes().findByPath(kControls + control);
        EXPECT_NE(o, nullptr) << control;
        if (o == nullptr) return "0 0";
        const Vec2 c = placed(*o).centre();
        return std::to_string(c.x) + " " + std::to_string(c.y);
    }
    bool pressed(const std::string& control) {
        SceneObject* o = t.scenes().findByPath(kControls + control);
        return o != nullptr && o->find<OnScreenButton>()->pressedOnScreen();
    }
    void play(const std::string& text) {
        const ScenarioScript script = parseScenario(text);
        ASSERT_TRUE(script.errors.empty()) << script.errors.front();
        EXPECT_EQ(runner.run(script), 0) << out.str();
    }

    TestEngine t{withRealContent()};
    std::ostringstream out;
    ScenarioRunner runner{t.engine(), t.ads(), out};
    SceneObject* car = nullptr;
    VehicleController* drive = nullptr;
};

TEST_F(FingersTest, GasStaysDownWhileOtherFingersSteerAndSoundTheHorn) {
    const Vec3 start = car->transform().position();
    play("touch 0 down " + at("Gas") + "\ntouch 1 down " + at("Left") + "\nwait 1.5\n");
    EXPECT_TRUE(pressed("Gas"));
    EXPECT_TRUE(pressed("Left"));
    EXPECT_GT(drive->input.throttle, 0.0F);
    EXPECT_LT(drive->input.steer, 0.0F);
    EXPECT_GT(glm::length(car->transform().position() - start), 1.0F) << "the car drove off";

    // The steering finger slides off onto the right button: left lets go and
    // right is not pressed by a finger that did not start there.
    play("touch 1 move " + at("Right") + "\nwait 0.5\n");
    EXPECT_FALSE(pressed("Left"));
    EXPECT_FALSE(pressed("Right"));
    EXPECT_TRUE(pressed("Gas"));
    EXPECT_GE(drive->input.steer, 0.0F) << "nothing steers left any more";

    // Back onto its own button it holds it again; lifted, it lets go.
    play("touch 1 move " + at("Left") + "\n");
    EXPECT_TRUE(pressed("Left"));
    play("touch 1 up " + at("Left") + "\ntouch 2 down " + at("Horn") + "\nwait 0.2\n");
    EXPECT_FALSE(pressed("Left"));
    EXPECT_TRUE(pressed("Horn"));
    EXPECT_TRUE(pressed("Gas")) << "the first finger still holds the gas";

    play("touch 0 up " + at("Gas") + "\ntouch 2 up " + at("Horn") + "\n");
    EXPECT_FALSE(pressed("Gas"));
    EXPECT_FALSE(pressed("Horn"));
}

TEST_F(FingersTest, SteeringWheelTurnsUnderADraggingFingerWhileAnotherHoldsTheGas) {
    t.runtime().vehicles().setControlType(ControlType::SteeringWheel);
    play("wait 0.1\n");
    // The wheel stands where the left and right buttons were.
    const ScreenRect left = placed(*t.scenes().findByPath(std::string(kControls) + "Left"));
    const ScreenRect right = placed(*t.scenes().findByPath(std::string(kControls) + "Right"));
    const float cx = (left.x + right.right()) * 0.5F;
    const float cy = (left.y + left.bottom()) * 0.5F;
    const float r = 0.4F * (right.right() - left.x) * 0.5F;
    auto point = [&](float dx, float dy) { return std::to_string(cx + dx) + " " + std::to_string(cy + dy); };
    play("touch 0 down " + at("Gas") + "\ntouch 1 down " + point(0.0F, -r) + "\ntouch 1 move " +
         point(r * 0.7071F, -r * 0.7071F) + "\ntouch 1 move " + point(r, 0.0F) + "\nwait 0.5\n");
    EXPECT_TRUE(pressed("Gas"));
    EXPECT_GT(drive->input.throttle, 0.0F);
    EXPECT_GT(drive->input.steer, 0.5F) << "a quarter turn to the right";
    play("touch 1 up " + point(r, 0.0F) + "\nwait 0.2\n");
    EXPECT_NEAR(drive->input.steer, 0.0F, 0.05F) << "let go, the wheel springs back";
    EXPECT_TRUE(pressed("Gas"));
}

TEST_F(FingersTest, TouchCommandRefusesWhatItCannotDo) {
    const ScenarioScript script = parseScenario("touch 0 press 10 10\ntouch -1 down 10 10\ntouch 0 down x 10\n");
    EXPECT_EQ(runner.run(script), 3) << out.str();
    EXPECT_NE(out.str().find("touch FINGER down|move|up X Y"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace wh::test
