// The currency display: one label per balance, refreshed by the store's
// change events while its object is active, and every frame.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/progress/Qor_Mandwali.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Checks that a balance display shows the right currency and subscribes only while its object is
// active. A write through the progress object stores the value and calls the listeners, so a label
// can change before any frame runs; the frame refresh covers the rest. The listener lists belong
// to the whole process, so subscriptions are compared with the sizes taken before a display
// exists.
class CurrencyDisplayTest : public ::testing::Test {
protected:
    struct Display {
        SceneObject* object;
        Qor_Mandwali* display;
        Label* coins;
        Label* gems;
    };

    // A display with its two labels; the flags are authored before activation.
    Display make(bool cash, bool diamond) {
        auto& o = t.object("Balance");
        o.setActive(false);
        auto& coinLabel = t.object("Coins", &o).addComponent<Label>();
        auto& gemLabel = t.object("Gems", &o).addComponent<Label>();
        // The dash marks a label that the display has not written, which a starting text of 0
        // could not show.
        coinLabel.text = "-";
        gemLabel.text = "-";
        auto& d = o.addComponent<Qor_Mandwali>();
        d.cash = cash;
        d.Diamond = diamond;
        d.CashText = coinLabel.handle<Label>();
        d.DiamondText = gemLabel.handle<Label>();
        o.setActive(true);
        return {&o, &d, &coinLabel, &gemLabel};
    }

    TestEngine t;
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Members are initialised in declaration order, so both counts are taken once the engine
    // exists and before a test makes a display.
    const std::size_t coinListeners = Qor_SecretData::allCashUpdate.size();
    const std::size_t gemListeners = Qor_SecretData::allDaimondUpdate.size();
};

TEST_F(CurrencyDisplayTest, ARewardShowsInTheSameFrame) {
    data.Coins(120);
    Display d = make(true, false);
    t.frame();
    EXPECT_EQ(d.coins->text, "120");
    // Add limits the sum to the int range, and here gives 120 + 50 = 170.
    data.Coins(Qor_SecretData::Add(data.Coins(), 50));
    EXPECT_EQ(d.coins->text, "170");  // through the event, before any frame
}

TEST_F(CurrencyDisplayTest, TheFlagsChooseTheCurrency) {
    struct Case {
        bool cash, diamond;
        const char* coins;  // what each label shows after the writes
        const char* gems;
        std::size_t coinSubs, gemSubs;
    };
    const Case cases[] = {
        {true, false, "30", "-", 1, 0},
        {false, true, "-", "4", 0, 1},
        {true, true, "30", "-", 1, 0},  // both: a coin display only
        {false, false, "-", "-", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + "/" + std::to_string(c.diamond));
        // The balances carry over from one case to the next, so they are zeroed before the new
        // display can hear of it.
        data.Coins(0);
        data.Gems(0);
        Display d = make(c.cash, c.diamond);
        EXPECT_EQ(Qor_SecretData::allCashUpdate.size(), coinListeners + c.coinSubs);
        EXPECT_EQ(Qor_SecretData::allDaimondUpdate.size(), gemListeners + c.gemSubs);
        data.Coins(30);
        data.Gems(4);
        EXPECT_EQ(d.coins->text, c.coins);
        EXPECT_EQ(d.gems->text, c.gems);
        t.frame();  // the per-frame refresh follows the same rule
        EXPECT_EQ(d.coins->text, c.coins);
        EXPECT_EQ(d.gems->text, c.gems);
        // Destroying the display has to end its subscription too, and the next case relies on the
        // lists being back at their starting sizes.
        t.scenes().destroy(*d.object);
        t.frame();
        EXPECT_EQ(Qor_SecretData::allCashUpdate.size(), coinListeners);
        EXPECT_EQ(Qor_SecretData::allDaimondUpdate.size(), gemListeners);
    }
}

TEST_F(CurrencyDisplayTest, ReactivationLeavesExactlyOneSubscription) {
    Display d = make(true, false);
    for (int i = 0; i < 3; ++i) {
        // A subscription that was not removed on deactivation would make the count grow with each
        // round.
        d.object->setActive(false);
        EXPECT_EQ(Qor_SecretData::allCashUpdate.size(), coinListeners);
        d.object->setActive(true);
        EXPECT_EQ(Qor_SecretData::allCashUpdate.size(), coinListeners + 1);
    }
}

TEST_F(CurrencyDisplayTest, AHiddenDisplayGetsNoEventsAndCatchesUpWhenShown) {
    Display d = make(false, true);
    data.Gems(8);
    EXPECT_EQ(d.gems->text, "8");
    d.object->setActive(false);
    // The store now holds 9 while the label keeps 8, because a hidden display gets neither the
    // event nor the frame refresh.
    data.Gems(9);
    EXPECT_EQ(d.gems->text, "8");
    t.frame();
    EXPECT_EQ(d.gems->text, "8");
    d.object->setActive(true);
    t.frame();
    EXPECT_EQ(d.gems->text, "9");
}

TEST_F(CurrencyDisplayTest, BalancesShowAsPlainDecimal) {
    Display d = make(true, false);
    // The event alone updates the label here. The values cover zero, a long number without
    // grouping, a negative balance and the largest int.
    for (const auto& [value, text] :
         {std::pair{0, "0"}, std::pair{1234567, "1234567"}, std::pair{-25, "-25"}, std::pair{INT_MAX, "2147483647"}}) {
        data.Coins(value);
        EXPECT_EQ(d.coins->text, text);
    }
}

TEST_F(CurrencyDisplayTest, AFreshInstallShowsZero) {
    Display d = make(true, false);
    t.frame();
    EXPECT_EQ(d.coins->text, "0");
}

TEST_F(CurrencyDisplayTest, AMissingLabelIsReportedOnceAndNothingBreaks) {
    LogLines lines;
    Display d = make(true, false);
    // Cleared after activation, so five frames and one coin event all meet the missing label, yet
    // a single error line is expected.
    d.display->CashText.reset();
    t.frames(5);
    data.Coins(3);
    int errors = 0;
    for (const auto& l : lines.lines()) errors += l.error && l.text.find("CashText") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST_F(CurrencyDisplayTest, ALabelDestroyedUnderTheDisplayIsNotReached) {
    Display d = make(true, false);
    t.scenes().destroy(d.coins->object());
    t.frame();
    data.Coins(11);  // the event reaches the display, which finds its label gone
    t.frame();
    // The handle does not keep the label alive: once the label is destroyed, it reads as empty.
    EXPECT_TRUE(d.display->CashText.empty());
}

}  // namespace
}  // namespace wh::test
