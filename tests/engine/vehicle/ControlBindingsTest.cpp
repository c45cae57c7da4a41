// The player's key and gamepad bindings: they persist in the store, a binding
// taken from another control swaps with it, a reset brings back the first
// ones, and a stored value that cannot be used plays with the defaults.

#include "engine/vehicle/ControlBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/MemoryStore.h"
#include "support/LogLines.h"

namespace wh::test {
namespace {

// Each entry is a control, an equals sign and its two keys with a bar between them. An empty
// second slot keeps its bar, as in "horn=H|". The reset test compares the stored text with this
// one as a whole, so the order of the controls matters too.
const std::string kDefaultKeys =
    "gas=Up|W;brake=Down|S;left=Left|A;right=Right|D;handbrake=Space|;horn=H|;enter=E|;water=F|;up=Q|PageUp;"
    "down=Z|PageDown;run=Left Shift|Right Shift;pause=Escape|;objective=Tab|";

TEST(ControlBindingsTest, BindingsPersistAndATakenInputSwapsWithItsControl) {
    MemoryStore store;
    ControlBindings b;
    b.load(store);
    ASSERT_EQ(b.controlOfKey("W"), Control::Gas);

    b.listen(Control::Gas, BindingSlot::Key);
    ASSERT_TRUE(b.bind(Control::Gas, BindingSlot::Key, "G"));
    // A binding that is accepted also ends the listening.
    EXPECT_FALSE(b.listening());
    EXPECT_EQ(b.controlOfKey("G"), Control::Gas);
    EXPECT_EQ(b.controlOfKey("Up"), std::nullopt) << "the key it replaced plays nothing now";

    // Brake takes G from gas, and gas gets brake's old first key.
    ASSERT_TRUE(b.bind(Control::Brake, BindingSlot::Key, "G"));
    EXPECT_EQ(b.controlOfKey("G"), Control::Brake);
    // G was gas's first key and Down was brake's, so taking G hands Down back in exchange. Gas is
    // not left without a first key.
    EXPECT_EQ(b.bound(Control::Gas, BindingSlot::Key), "Down");
    // Within one control, the two keys trade places.
    ASSERT_TRUE(b.bind(Control::Left, BindingSlot::SecondKey, "Left"));
    EXPECT_EQ(b.bound(Control::Left, BindingSlot::Key), "A");
    EXPECT_EQ(b.bound(Control::Left, BindingSlot::SecondKey), "Left");
    // An empty slot given away leaves the other one empty.
    ASSERT_TRUE(b.bind(Control::Horn, BindingSlot::SecondKey, "W"));
    // Horn's second slot was empty and W was gas's second key. The swap moves what the slot held,
    // even when that is nothing.
    EXPECT_EQ(b.bound(Control::Gas, BindingSlot::SecondKey), "");
    // The gamepad swaps among its own inputs.
    ASSERT_TRUE(b.bind(Control::Horn, BindingSlot::Pad, "A"));
    // Handbrake had the gamepad's A and gets horn's B for it. The keyboard's A, which belongs to
    // left, is a different input and does not take part.
    EXPECT_EQ(b.padInput(Control::Handbrake), "B");

    // Nothing was saved by hand: a second object reads the same store, so each accepted binding
    // must have been written when it was made.
    ControlBindings again;
    again.load(store);
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        for (BindingSlot slot : {BindingSlot::Key, BindingSlot::SecondKey, BindingSlot::Pad}) {
            EXPECT_EQ(again.bound(c, slot), b.bound(c, slot)) << enumNames(c)[i];
        }
    }
    EXPECT_EQ(again.controlOfKey("G"), Control::Brake);
}

TEST(ControlBindingsTest, WhatCannotBeBoundIsRefusedAndChangesNothing) {
    MemoryStore store;
    ControlBindings b;
    b.load(store);
    b.listen(Control::Gas, BindingSlot::Pad);
    EXPECT_FALSE(b.bind(Control::Gas, BindingSlot::Pad, "W")) << "a key is no gamepad input";
    EXPECT_FALSE(b.bind(Control::Gas, BindingSlot::Key, "Right Trigger"));
    EXPECT_FALSE(b.bind(Control::Gas, BindingSlot::Key, "F3")) << "kept for the frame-time readout";
    EXPECT_FALSE(b.bind(Control::Gas, BindingSlot::Key, ""));
    // A refused input leaves the control waiting, so the player can press another one without
    // choosing the row again.
    EXPECT_TRUE(b.listening()) << "still waiting for a usable one";
    EXPECT_EQ(b.padInput(Control::Gas), "Right Trigger");
    // Neither loading nor a refused binding writes anything, so a store without bindings stays
    // without them.
    EXPECT_FALSE(store.hasKey(ControlBindings::kKeyBindingsKey));
    EXPECT_FALSE(store.hasKey(ControlBindings::kPadBindingsKey));
}

TEST(ControlBindingsTest, ResetBringsBackTheFirstBindingsAndStoresThem) {
    MemoryStore store;
    ControlBindings b;
    b.load(store);
    b.bind(Control::Gas, BindingSlot::Key, "G");
    b.bind(Control::Gas, BindingSlot::Pad, "A");
    // Left listening on purpose: the reset has to end that too, or the next key pressed would go
    // to a control the player is no longer setting.
    b.listen(Control::Run, BindingSlot::Key);
    b.resetToDefaults();
    EXPECT_FALSE(b.listening());
    EXPECT_EQ(b.controlOfKey("Up"), Control::Gas);
    EXPECT_EQ(b.controlOfKey("G"), std::nullopt);
    EXPECT_EQ(b.padInput(Control::Gas), "Right Trigger");
    // The reset writes the full default text and does not just remove the key from the store.
    EXPECT_EQ(store.getString(ControlBindings::kKeyBindingsKey), kDefaultKeys);
}

TEST(ControlBindingsTest, ASaveFromBeforeAControlKeepsItsKeysAndTheNewOneItsDefault) {
    MemoryStore store;
    // Cuts the text before the objective entry, so it ends with "pause=Escape|", as if that
    // control did not exist yet.
    std::string before = kDefaultKeys.substr(0, kDefaultKeys.find(";objective="));
    // Gas gets G in place of Up. The player's own key shows that the rest of the old text is used
    // and not replaced by the defaults.
    before.replace(before.find("=Up|"), 4, "=G|");
    store.setString(ControlBindings::kKeyBindingsKey, before);
    LogLines log;
    ControlBindings b;
    b.load(store);
    EXPECT_EQ(b.controlOfKey("G"), Control::Gas);
    EXPECT_EQ(b.controlOfKey("Tab"), Control::Objective);
    // A control that is absent is no error, unlike the malformed texts of the next test, so
    // nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(ControlBindingsTest, AStoredValueThatCannotBeUsedPlaysWithTheDefaultsAndIsLogged) {
    struct Case {
        const char* key;
        std::string stored;
        const char* why;
    };
    std::string unknownKey = kDefaultKeys;
    unknownKey.replace(unknownKey.find("=Up|"), 4, "=Banana|");
    std::string twice = kDefaultKeys;
    // W is already gas's second key, so this entry is well formed by itself and clashes only with
    // another one.
    twice.replace(twice.find("horn=H|"), 7, "horn=W|");
    std::string oneSlot = kDefaultKeys;
    // Without the bar the entry has one input where a key entry needs two. An empty second key
    // would still need its bar.
    oneSlot.replace(oneSlot.find("gas=Up|W"), 8, "gas=Up");
    // Each row holds the store key, the text kept under it and a part of the message expected in
    // the log.
    const Case kCases[] = {
        {ControlBindings::kKeyBindingsKey, "nonsense", "names no control"},
        {ControlBindings::kKeyBindingsKey, "", "names no control"},
        {ControlBindings::kKeyBindingsKey, unknownKey, "\"Banana\" is not an input that can be bound"},
        {ControlBindings::kKeyBindingsKey, twice, "W is bound twice"},
        {ControlBindings::kKeyBindingsKey, kDefaultKeys + ";gas=Up|W", "gas is given twice"},
        {ControlBindings::kKeyBindingsKey, oneSlot, "wrong number of inputs"},
        {ControlBindings::kPadBindingsKey, "gas=W", "\"W\" is not an input that can be bound"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stored);
        MemoryStore store;
        store.setString(c.key, c.stored);
        // Has to exist before the load, whose message it catches.
        LogLines log;
        ControlBindings b;
        b.load(store);
        // One bad entry turns down the whole text. With the unknown key only gas's first key is
        // wrong, and the defaults still come back as a set.
        EXPECT_EQ(b.controlOfKey("Up"), Control::Gas);
        EXPECT_EQ(b.controlOfKey("Escape"), Control::Pause);
        EXPECT_EQ(b.padInput(Control::Gas), "Right Trigger");
        // One line for each bad text, marked as an error and naming both the store key and the
        // reason.
        ASSERT_EQ(log.lines().size(), 1U);
        const std::string line = log.lines()[0].text;
        EXPECT_TRUE(log.lines()[0].error);
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        // Loading does not write the defaults over the bad text.
        EXPECT_EQ(store.getString(c.key), c.stored) << "kept until the player binds again";
    }
}

}  // namespace
}  // namespace wh::test
