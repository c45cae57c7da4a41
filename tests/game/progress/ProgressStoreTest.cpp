// The progress object: properties over their keys, change notifications,
// balance arithmetic and composed keys.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/Store.h"
#include "game/progress/Qor_SecretData.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Plain functions rather than pointers to members: GCC's alignment check
// misreads calls through pointers to overloaded members.
using Get = int (*)(const Qor_SecretData&);
using Set = void (*)(Qor_SecretData&, int);

// One int property of the progress object with the store key behind it. The missing member is what
// the getter returns while the key is absent, so one loop can check all the properties for
// defaults and for round trips.
struct PropertyCase {
    const char* name;
    Get get;
    Set set;
    const char* key;
    int missing;
};

// Several keys do not match their property's name: checkAd uses removeads, finalPlayer uses
// selectedPlayer and Mission uses Level. The two missions and ModeID default to 1 and the others
// to 0.
const PropertyCase kProperties[] = {
    {"Coins", [](const Qor_SecretData& d) { return d.Coins(); }, [](Qor_SecretData& d, int v) { d.Coins(v); }, "coins",
     0},
    {"Gems", [](const Qor_SecretData& d) { return d.Gems(); }, [](Qor_SecretData& d, int v) { d.Gems(v); }, "gems", 0},
    {"checkAd", [](const Qor_SecretData& d) { return d.checkAd(); }, [](Qor_SecretData& d, int v) { d.checkAd(v); },
     "removeads", 0},
    {"finalPlayer", [](const Qor_SecretData& d) { return d.finalPlayer(); },
     [](Qor_SecretData& d, int v) { d.finalPlayer(v); }, "selectedPlayer", 0},
    {"Mission", [](const Qor_SecretData& d) { return d.Mission(); }, [](Qor_SecretData& d, int v) { d.Mission(v); },
     "Level", 1},
    {"MissionFlying", [](const Qor_SecretData& d) { return d.MissionFlying(); },
     [](Qor_SecretData& d, int v) { d.MissionFlying(v); }, "LevelFlying", 1},
    {"ModeID", [](const Qor_SecretData& d) { return d.ModeID(); }, [](Qor_SecretData& d, int v) { d.ModeID(v); },
     "playMode", 1},
};

// A listener that counts its calls; equal to another when owner and operation match.
struct Counter {
    int calls = 0;
    Qor_SecretData::Listener listener(const char* operation = "CashCheckVariation") {
        // Builds a new listener on each call. Removal compares owner and operation and not the
        // callable, so a fresh one takes out an entry added earlier. The lambda holds a pointer to
        // this counter, which must therefore outlive its entry.
        return {this, operation, [this] { ++calls; }};
    }
};

class ProgressStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The lists live as long as the process: leave none of this fixture's entries behind.
        for (auto* list : {&Qor_SecretData::allCashUpdate, &Qor_SecretData::allDaimondUpdate}) {
            for (Counter* c : {&a, &b}) {
                // One remove takes out at most one entry, so it is repeated as often as the list
                // was long at the start, which is enough even if a test left duplicates.
                for (auto n = list->size(); n > 0; --n) list->remove(c->listener());
            }
        }
    }

    TestEngine t;
    Qor_SecretData& data = Qor_SecretData::Instance();
    Counter a, b;
};

TEST_F(ProgressStoreTest, FreshInstallReadsTheCatalogueDefaults) {
    for (const auto& p : kProperties) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.get(data), p.missing);
        EXPECT_FALSE(t.store().hasKey(p.key));  // reading writes nothing
    }
    // Mode is a different key from the playMode behind ModeID, and it is not written either, so
    // the fallback of 0 comes back.
    EXPECT_EQ(t.store().getInt("Mode", 0), 0);
    EXPECT_TRUE(t.store().entries().empty());
}

TEST_F(ProgressStoreTest, EachPropertyWritesItsOwnKeyAndReadsItBack) {
    int value = 40;
    for (const auto& p : kProperties) {
        SCOPED_TRACE(p.name);
        p.set(data, value);
        // No property is given -999, so a key that was not written cannot pass as a match.
        EXPECT_EQ(t.store().getInt(p.key, -999), value);
        EXPECT_EQ(p.get(data), value);
        t.store().setInt(p.key, value + 1);  // a write by a screen that uses the key directly
        EXPECT_EQ(p.get(data), value + 1);
        ++value;
    }
    // Seven properties must leave seven entries: two that shared a key would leave fewer, and a
    // stray extra key would leave more.
    EXPECT_EQ(t.store().entries().size(), std::size(kProperties));
}

TEST_F(ProgressStoreTest, ABalanceWriteNotifiesAfterTheStoreHoldsTheNewValue) {
    struct Case {
        const char* name;
        Qor_SecretData::ListenerList* list;
        Set set;
        Get get;
    };
    for (const Case& c : {Case{"coins", &Qor_SecretData::allCashUpdate, [](Qor_SecretData&d, int v) { d.Coins(v); },
                               [](const Qor_SecretData&d) { return d.Coins(); }},
                          Case{"gems", &Qor_SecretData::allDaimondUpdate, [](Qor_SecretData&d, int v) { d.Gems(v); },
                               [](const Qor_SecretData&d) { return d.Gems(); }}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> seen;
        // The listener reads the balance through the getter, so what it records is what the store
        // held at the moment of the call.
        Qor_SecretData::Listener l{&seen, "seen", [&] { seen.push_back(c.get(data)); }};
        c.list->add(l);
        c.set(data, 75);
        c.set(data, 75);  // the same value still notifies
        c.set(data, 0);
        c.list->remove(l);
        // The listener has left by now, so the 5 must be missing from the recorded values.
        c.set(data, 5);
        EXPECT_EQ(seen, (std::vector<int>{75, 75, 0}));
    }
}

TEST_F(ProgressStoreTest, InsideATransactionBalanceListenersHearTheCommittedValues) {
    std::vector<std::string> seen;
    Qor_SecretData::Listener coins{&seen, "coins", [&] { seen.push_back("coins " + std::to_string(data.Coins())); }};
    Qor_SecretData::Listener gems{&seen, "gems", [&] { seen.push_back("gems " + std::to_string(data.Gems())); }};
    Qor_SecretData::allCashUpdate.add(coins);
    Qor_SecretData::allDaimondUpdate.add(gems);
    data.Coins(600);
    // The write of 600 lies outside the transaction and has already notified, so its entry is
    // dropped before the part under test.
    seen.clear();
    t.store().transaction([&] {
        // Reads inside the transaction see the 600 and store 600 - 500 = 100. Notification waits
        // until the transaction ends, which is why the list is still empty at its last step.
        data.Coins(Qor_SecretData::Add(data.Coins(), -500));
        data.Gems(3);
        t.store().setString("UnlockedPlayer2", "Purchased");
        EXPECT_TRUE(seen.empty());
    });
    Qor_SecretData::allCashUpdate.remove(coins);
    Qor_SecretData::allDaimondUpdate.remove(gems);
    // Each balance is reported once, coins before gems, with the value it had when the transaction
    // finished.
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 100", "gems 3"}));
}

TEST_F(ProgressStoreTest, CoinWritesDoNotNotifyGemListenersNorTheOtherWay) {
    Qor_SecretData::allCashUpdate.add(a.listener());
    Qor_SecretData::allDaimondUpdate.add(b.listener());
    data.Coins(10);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    data.Gems(3);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    data.Mission(4);  // other properties notify nobody
    EXPECT_EQ(a.calls + b.calls, 2);
}

TEST_F(ProgressStoreTest, AListenerAddedTwiceIsCalledTwiceAndOneRemoveLeavesOne) {
    auto& list = Qor_SecretData::allCashUpdate;
    // The list is shared by the whole process, so the test compares with its size at this point
    // and does not assume that it is empty.
    const auto before = list.size();
    list.add(a.listener());
    list.add(a.listener());
    data.Coins(1);
    // Two entries give two calls for the first write, and after one removal the second write adds
    // one more, which makes 3.
    EXPECT_EQ(a.calls, 2);
    list.remove(a.listener());
    data.Coins(2);
    EXPECT_EQ(a.calls, 3);
    list.remove(a.listener());
    list.remove(a.listener());  // none left: nothing happens
    data.Coins(3);
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(list.size(), before);
}

TEST_F(ProgressStoreTest, RemoveTakesOutTheLastEqualEntryAndOnlyAnEqualOne) {
    auto& list = Qor_SecretData::allCashUpdate;
    std::vector<std::string> calls;
    int owner = 0;
    list.add({&owner, "Refresh", [&] { calls.push_back("first"); }});
    list.add(b.listener());
    list.add({&owner, "Refresh", [&] { calls.push_back("last"); }});
    // These arguments carry an empty callable, since only owner and operation decide which entry
    // matches.
    list.remove({&owner, "Other", {}});  // same owner, other operation: not equal
    list.remove({&a, "Refresh", {}});    // other owner, same operation: not equal
    // The operation name is compared as text, not by where it is stored.
    const std::string name = "Refresh";
    // The string has its own storage, so its pointer differs from that of the literal used in add.
    // The later of the two matching entries goes, which leaves the one that records "first".
    list.remove({&owner, name.c_str(), {}});
    data.Coins(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(b.calls, 1);
    list.remove({&owner, "Refresh", {}});
    list.remove(b.listener());
}

TEST_F(ProgressStoreTest, AListenerMayLeaveWhileBeingNotified) {
    auto& list = Qor_SecretData::allCashUpdate;
    int owner = 0;
    int calls = 0;
    // The listener is created with an empty callable and filled in afterwards, because the
    // callable has to refer to the listener itself in order to remove it.
    Qor_SecretData::Listener self{&owner, "Once", {}};
    self.call = [&] {
        ++calls;
        list.remove(self);
    };
    list.add(self);
    list.add(a.listener());
    data.Coins(1);
    // The first write still reaches both listeners although one leaves during it, and the second
    // write reaches only the one that stayed.
    data.Coins(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.calls, 2);
    list.remove(a.listener());
}

TEST_F(ProgressStoreTest, ConcurrentAddsAndRemovesLoseNoChange) {
    // A list of its own keeps the threads away from the process-wide lists and lets the sizes be
    // compared with exact numbers.
    Qor_SecretData::ListenerList list;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    // One owner for each thread makes its 200 entries its own to remove. The vector has its full
    // size from the start, so the element addresses used as owners do not move.
    std::vector<int> owners(kThreads);
    auto run = [&](bool adding) {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is copied because the loop changes it while earlier threads still run. The
            // rest can be captured by reference, as the threads are joined before run returns.
            threads.emplace_back([&, i] {
                for (int n = 0; n < kEach; ++n) {
                    if (adding) {
                        list.add({&owners[i], "op", [] {}});
                    } else {
                        list.remove({&owners[i], "op", {}});
                    }
                }
            });
        }
        for (auto& th : threads) th.join();
    };
    run(true);
    // 4 threads with 200 additions each must give 800 entries, and a lost update would leave
    // fewer.
    EXPECT_EQ(list.size(), static_cast<std::size_t>(kThreads * kEach));
    run(false);
    EXPECT_EQ(list.size(), 0U);
}

TEST_F(ProgressStoreTest, AddStopsAtTheThirtyTwoBitLimits) {
    struct Case {
        int a, b, sum;
    };
    // Sums outside the int range stop at the nearer limit, and the others are exact: INT_MAX +
    // INT_MIN is -1, and INT_MIN + 5 - 3 is INT_MIN + 2.
    const Case cases[] = {
        {5, -7, -2},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 10, 50, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MIN, -1},
        {INT_MIN + 5, -3, INT_MIN + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(Qor_SecretData::Add(c.a, c.b), c.sum);
    }
    // A reward on a huge balance keeps it instead of turning it negative.
    data.Coins(INT_MAX - 20);
    // The plain sum would pass INT_MAX by 480, so the balance stops at the limit.
    data.Coins(Qor_SecretData::Add(data.Coins(), 500));
    EXPECT_EQ(data.Coins(), INT_MAX);
}

TEST_F(ProgressStoreTest, ComposedKeysArePlainDecimalWithoutSeparator) {
    struct Case {
        std::string prefix;
        std::vector<int> numbers;
        std::string suffix;
        std::string key;
    };
    // The numbers go to composedKey as a braced list, whose length is fixed in the source, so each
    // vector size needs a call of its own. The default branch passes the first two numbers, so a
    // case must not have more than two.
    auto compose = [](const Case& c) {
        switch (c.numbers.size()) {
            case 0:
                return composedKey(c.prefix, {}, c.suffix);
            case 1:
                return composedKey(c.prefix, {c.numbers[0]}, c.suffix);
            default:
                return composedKey(c.prefix, {c.numbers[0], c.numbers[1]}, c.suffix);
        }
    };
    // The digits simply follow each other: 10 and 0 end in 100, and -2 and 7 end in -27, where the
    // minus sign is part of the first number.
    const Case cases[] = {
        {"colorPurchased", {3, 5}, "", "colorPurchased35"},
        {"PlayerColor", {0}, "playerStats", "PlayerColor0playerStats"},
        {"PlayerTyres", {0}, "", "PlayerTyres0"},
        {"UnlockedPlayer", {6}, "", "UnlockedPlayer6"},
        {"tyrePurchased", {10, 0}, "", "tyrePurchased100"},
        {"spoilerPurchased", {-2, 7}, "", "spoilerPurchased-27"},
        {"removeads_", {}, "", "removeads_"},
    };
    for (const auto& c : cases) EXPECT_EQ(compose(c), c.key);
}

TEST_F(ProgressStoreTest, ComposedKeysThatCollideShareOneStoredValue) {
    // 1 followed by 12 and 11 followed by 2 both give 112, so a value stored for one pair is also
    // read for the other.
    const std::string oneTwelve = composedKey("colorPurchased", {1, 12});
    const std::string elevenTwo = composedKey("colorPurchased", {11, 2});
    EXPECT_EQ(oneTwelve, "colorPurchased112");
    EXPECT_EQ(oneTwelve, elevenTwo);
    t.store().setInt(oneTwelve, 2);
    EXPECT_EQ(t.store().getInt(elevenTwo, 0), 2);
}

TEST_F(ProgressStoreTest, AnAbsentKeyDiffersFromAStoredZero) {
    const std::string key = composedKey("PlayerSpoilers", {0});
    EXPECT_FALSE(t.store().hasKey(key));
    t.store().setInt(key, 0);
    EXPECT_TRUE(t.store().hasKey(key));
    // The fallback of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(t.store().getInt(key, -1), 0);
}

TEST_F(ProgressStoreTest, CurrentMissionStartsAtOneAndIsNeverStored) {
    EXPECT_EQ(data.CurrentMission, 1);
    data.Coins(20);
    // The snapshot is taken after a coin write, so the comparison works on a store that holds
    // something.
    const auto before = t.store().entries();
    data.CurrentMission = 7;
    data.CurrentPlayer = 3;
    EXPECT_EQ(t.store().entries(), before);  // a restart reads only the store, so it starts from 1 again
    // Instance returns the same object for the whole process, which is why an unsaved field such
    // as CurrentMission keeps its 7 during the run.
    EXPECT_EQ(&Qor_SecretData::Instance(), &data);
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 7);
}

// Uses no fixture, because a TestEngine would bring a store with it. With none bound, the setters
// and getters must still agree with each other.
TEST(ProgressStoreUnboundTest, WithoutABoundStoreValuesStayInMemoryForTheRun) {
    Qor_SecretData::useStore(nullptr);
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.Gems(12);
    data.Mission(3);
    EXPECT_EQ(data.Gems(), 12);
    EXPECT_EQ(data.Mission(), 3);
}

}  // namespace
}  // namespace wh::test
