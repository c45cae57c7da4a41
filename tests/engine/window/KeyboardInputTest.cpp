// The keyboard by the player's bindings: a key plays the control it is bound
// to and is noted by that control; while the settings wait for a key the next
// one is bound instead of played; and a run recorded with other bindings
// replays exactly, since a replay keeps controls, not keys.

#include "engine/window/KeyboardInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/InputActions.h"
#include "app/ReplayPlayer.h"
#include "engine/core/InputRecorder.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/vehicle/VehicleRigs.h"
#include "engine/window/PadInput.h"

namespace wh::test {
namespace {

void press(Engine& engine, const char* key, bool down) { KeyboardInput::key(engine, key, down, false, false); }

TEST(KeyboardInputTest, AKeyPlaysTheControlItIsBoundToAndIsNotedByControl) {
    PhysicsEngine fx;
    InputRecorder recorder;
    fx.engine().setRecorder(&recorder);
    ControlBindings& bindings = fx.controls().bindings();
    ASSERT_TRUE(bindings.bind(Control::Gas, BindingSlot::Key, "G"));

    press(fx.engine(), "Up", true);
    EXPECT_FALSE(fx.controls().held(Control::Gas)) << "Up was gas's key before the player chose G";
    press(fx.engine(), "G", true);
    EXPECT_TRUE(fx.controls().held(Control::Gas));
    press(fx.engine(), "W", true);  // gas's second key still plays gas
    press(fx.engine(), "G", false);
    press(fx.engine(), "W", false);
    EXPECT_FALSE(fx.controls().held(Control::Gas));
    const std::vector<InputWords> noted = {
        {"key", "gas", "1"}, {"key", "gas", "1"}, {"key", "gas", "0"}, {"key", "gas", "0"}};
    EXPECT_EQ(recorder.last(), noted);
}

TEST(KeyboardInputTest, WhileASlotWaitsTheNextKeyIsBoundNotPlayedAndEscapeGivesUp) {
    PhysicsEngine fx;
    InputRecorder recorder;
    fx.engine().setRecorder(&recorder);
    ControlBindings& bindings = fx.controls().bindings();

    bindings.listen(Control::Brake, BindingSlot::SecondKey);
    KeyboardInput::key(fx.engine(), "K", false, false, false);  // a key let go is no choice
    KeyboardInput::key(fx.engine(), "F3", true, false, false);  // nor one that cannot be bound
    EXPECT_TRUE(bindings.listening());
    press(fx.engine(), "K", true);
    EXPECT_FALSE(bindings.listening());
    EXPECT_EQ(bindings.controlOfKey("K"), Control::Brake);
    EXPECT_FALSE(fx.controls().held(Control::Brake)) << "the key that was chosen did not brake";

    bindings.listen(Control::Pause, BindingSlot::Key);
    press(fx.engine(), "Escape", true);
    EXPECT_FALSE(bindings.listening());
    EXPECT_EQ(bindings.bound(Control::Pause, BindingSlot::Key), "Escape");

    // A gamepad slot waits for the gamepad: keys do not fill it.
    bindings.listen(Control::Horn, BindingSlot::Pad);
    press(fx.engine(), "J", true);
    EXPECT_TRUE(bindings.listening());
    EXPECT_EQ(bindings.padInput(Control::Horn), "B");

    const std::vector<InputWords> noted = {{"bind", "brake", "key2", "K"}, {"bind-stop"}};
    EXPECT_EQ(recorder.last(), noted);
}

// Drives a car for a second and a half with keys, given at their frames.
struct KeyAt {
    int frame;
    const char* key;
    bool down;
};

TEST(KeyboardInputTest, ARunRecordedWithOtherBindingsReplaysExactly) {
    const KeyAt kKeys[] = {{5, "G", true}, {40, "J", true}, {60, "J", false}, {70, "G", false}, {72, "Space", true}};
    constexpr int kFrames = 90;

    PhysicsEngine recorded;
    ground(recorded);
    Rig car = vehicle(recorded, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    ControlBindings& bindings = recorded.controls().bindings();
    bindings.bind(Control::Gas, BindingSlot::Key, "G");
    bindings.bind(Control::Left, BindingSlot::Key, "J");
    InputRecorder recorder;
    recorded.engine().setRecorder(&recorder);
    for (int f = 0; f < kFrames; ++f) {
        for (const KeyAt& k : kKeys) {
            if (k.frame == f) press(recorded.engine(), k.key, k.down);
        }
        recorded.step();
    }
    InputTape tape;
    tape.frames = recorder.frames();
    tape.last = recorder.last();

    // The replay's own keys are the first ones, and J is gas there.
    PhysicsEngine replayed;
    ground(replayed);
    Rig again = vehicle(replayed, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    replayed.controls().bindings().bind(Control::Gas, BindingSlot::Key, "J");
    LocalAdNetwork ads;
    InputActions actions(replayed.engine(), ads, nullptr);
    ReplayPlayer player(replayed.engine(), tape, actions);
    while (const std::optional<float> dt = player.beforeFrame()) replayed.engine().frame(*dt);
    ASSERT_TRUE(player.finished()) << player.error();

    const Vec3 moved = car.root.transform().position();
    EXPECT_GT(glm::length(moved), 3.0F) << "the recorded car drove";
    EXPECT_LT(moved.x, -0.05F) << "and turned left";  // left is -x when facing +z
    EXPECT_EQ(again.root.transform().position(), moved);
    EXPECT_EQ(again.root.transform().rotation(), car.root.transform().rotation());
}

// The stored names are the window library's own, so each one is a key it knows,
// and every gamepad name is an input the window reads.
TEST(KeyboardInputTest, EveryBindableNameIsAKeyOrGamepadInputTheWindowKnows) {
    for (const char* name : ControlBindings::keyNames()) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name);
        EXPECT_NE(code, SDL_SCANCODE_UNKNOWN) << name;
        EXPECT_STREQ(SDL_GetScancodeName(code), name);
    }
    for (const char* name : ControlBindings::padNames()) EXPECT_TRUE(PadInput::named(name)) << name;
}

}  // namespace
}  // namespace wh::test
