// The real binary killed at its N-th write to the save, for every N across a
// session of earnings and purchases on the real content (fault injection by a
// preloaded library, not timing luck). After each kill a fresh run dumps the
// save, and its ledger (balances, ownership, offer counters) must equal the
// ledger after some operation of the session, never one before the last
// operation whose "done" line was printed.
//
// The session runs once whole first: it prints its ledger after every
// operation and counts its writes. CI tries WH_KILL_POINTS kill points spread
// over the session (12 by default); 0 tries every one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "proof/GameProcess.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Money and ownership: what a purchase or a payout changes. Settings (sound,
// quality, the facade's own switch) are written outside operations and are not part of it.
bool inLedger(const std::string& key) {
    static const std::regex kLedger(
        "coins|gems|Level|LevelFlying|removeads|UnlockedPlayer\\d+|\\w+Purchased\\d+|Thousand_|FiveThousand_|"
        "UnLock\\w*_|removeads_");
    return std::regex_match(key, kLedger);
}

Json ledgerOf(const Json& store) {
    Json out = Json::object();
    for (const auto& [key, value] : store.items()) {
        if (inLedger(key)) out[key] = value;
    }
    return out;
}

// Earnings in the menu, a coin pack paid by two videos, a vehicle, a colour
// and a tyre set in the showroom; each operation between "op N" and "op N
// done", the ledger dumped after it.
std::string session(const fs::path& dumps) {
    std::ostringstream s;
    int op = 0;
    auto step = [&](const std::vector<std::string>& calls) {
        ++op;
        s << "say op " << op << "\n";
        for (const auto& c : calls) s << c << "\n";
        s << "dump " << (dumps / ("after-" + std::to_string(op) + ".json")).string() << "\nsay op " << op << " done\n";
    };
    s << "load Qor_Menu\n";
    step({"call /MenuController coins"});
    step({"call /Canvas/Shop addCoins 1500"});
    step({"call /Canvas/Shop ThousandCoins", "wait 1"});
    step({"call /Canvas/Shop ThousandCoins", "wait 1"});
    s << "load Qor_PlayerSelection\nframes 2\ncall Qor_ModelsChoose Next\n";
    step({"call Qor_ModelsChoose buyPlayer"});
    s << "call /SelectionController cutmizationActive\ncall /Canvas/Garage RGB_\n";
    step({"call /Canvas/Garage updateColor 3", "call /Canvas/Garage buyColor"});
    s << "call /Canvas/Garage tyres\n";
    step({"call /Canvas/Garage CheckTyres 1", "call /Canvas/Garage buyTyres"});
    s << "load Qor_Menu\n";
    step({"call /MenuController coins"});
    return s.str();
}

class KillPointTest : public ::testing::Test {
protected:
    GameRunOptions options(const fs::path& script, const std::vector<std::string>& env) {
        GameRunOptions o;
        o.args = {"--headless", "--content", realContent().string(), "--save-dir", save.string(),  "--seed",
                  "1",          "--ads",     "latency=0,length=0.5", "--script",   script.string()};
        o.env = env;
        o.env.push_back(std::string("LD_PRELOAD=") + WH_KILL_AT_WRITE_LIBRARY);
        o.env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        o.terminal = true;  // each line is out the moment it is printed
        return o;
    }

    Json reopenedLedger() {
        const fs::path dump = root / "reopened.json";
        fs::remove(dump);
        writeFile(root / "verify.txt", "dump " + dump.string() + "\n");
        const GameRun run = runGame(options(root / "verify.txt", {}));
        EXPECT_TRUE(run.exited && run.exitCode == 0) << "the restart failed: " << run.describe() << "\n" << run.err;
        EXPECT_EQ(run.out.find("could not be read"), std::string::npos) << run.out;
        const Json state = Json::parse(readFile(dump), nullptr, false);
        if (state.is_discarded() || !state.contains("store")) return Json();
        return ledgerOf(state["store"]);
    }

    ProofFolder root{"wh-killpoint"};
    fs::path save = root / "save";
};

int lastDone(const std::string& out) {
    static const std::regex kDone(R"(\] op (\d+) done\r?$)");
    int last = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kDone)) last = std::stoi(m[1]);
    }
    return last;
}

TEST_F(KillPointTest, KilledAtEveryWriteTheSaveHoldsTheLedgerAfterAnOperation) {
    for (const char* scene : {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection"}) {
        if (!fs::exists(realContent() / "scenes" / (std::string(scene) + ".json"))) {
            GTEST_SKIP() << scene << " is not in the content yet";
        }
    }
    const fs::path dumps = root / "dumps";
    fs::create_directories(dumps);
    writeFile(root / "session.txt", session(dumps));

    // The whole session: the ledger after each operation, and its number of writes.
    const fs::path counted = root / "writes.txt";
    const GameRun whole = runGame(options(root / "session.txt", {"WH_WRITE_COUNT_FILE=" + counted.string()}));
    ASSERT_TRUE(whole.exited && whole.exitCode == 0) << whole.describe() << "\n" << whole.out << whole.err;
    const long writes = std::atol(readFile(counted).c_str());
    std::vector<Json> ledgers{Json::object()};
    for (int op = 1; fs::exists(dumps / ("after-" + std::to_string(op) + ".json")); ++op) {
        ledgers.push_back(ledgerOf(Json::parse(readFile(dumps / ("after-" + std::to_string(op) + ".json")))["store"]));
    }
    ASSERT_EQ(ledgers.size(), 9u) << whole.out;
    for (std::size_t op = 1; op < ledgers.size(); ++op) {
        ASSERT_NE(ledgers[op], ledgers[op - 1]) << "operation " << op << " changed no ledger key:\n" << whole.out;
    }
    ASSERT_GT(writes, 8);

    const char* points = std::getenv("WH_KILL_POINTS");
    const long tries = points != nullptr ? std::atol(points) : 12;
    std::set<long> killAt;
    if (tries <= 0 || tries >= writes) {
        for (long n = 1; n <= writes; ++n) killAt.insert(n);
    } else {
        for (long i = 0; i < tries; ++i) killAt.insert(1 + i * (writes - 1) / (tries - 1 > 0 ? tries - 1 : 1));
    }
    std::cout << "kill points: " << killAt.size() << " of " << writes << " writes\n";

    for (long n : killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        fs::remove_all(save);
        fs::remove_all(dumps);
        fs::create_directories(dumps);
        const GameRun run = runGame(options(root / "session.txt", {"WH_KILL_AT_WRITE=" + std::to_string(n)}));
        ASSERT_FALSE(run.exited) << "the session ended before its write " << n << "\n" << run.out << run.err;
        ASSERT_EQ(run.signal, 9) << run.describe();
        const int acknowledged = lastDone(run.out);
        const Json now = reopenedLedger();
        bool found = false;
        for (std::size_t op = static_cast<std::size_t>(acknowledged); op < ledgers.size() && !found; ++op) {
            found = ledgers[op] == now;
        }
        EXPECT_TRUE(found) << "after " << acknowledged << " acknowledged operations the save holds " << now.dump()
                           << "; the ledger after them is " << ledgers[static_cast<std::size_t>(acknowledged)].dump()
                           << "\n"
                           << run.out;
    }
}

// The syncs of the save failing (EIO after the writes went out) from each
// sync of the session on, in turn: the session plays on. The save the next
// start reads must equal the ledger after some whole operation of that run,
// and, unless the game said some progress could not be saved, exactly what it
// showed after its last one: a commit reported failed never comes back, and
// one reported kept is never gone.
TEST_F(KillPointTest, ASyncFailingAtAnyCommitLeavesWhatTheGameShowed) {
    if (!fs::exists(realContent() / "scenes" / "Qor_PlayerSelection.json")) GTEST_SKIP() << "no game content yet";
    const fs::path dumps = root / "dumps";
    fs::create_directories(dumps);
    writeFile(root / "session.txt", session(dumps));
    const fs::path counted = root / "syncs.txt";
    const GameRun whole = runGame(options(root / "session.txt", {"WH_SYNC_COUNT_FILE=" + counted.string()}));
    ASSERT_TRUE(whole.exited && whole.exitCode == 0) << whole.describe() << "\n" << whole.out << whole.err;
    const long syncs = std::atol(readFile(counted).c_str());
    ASSERT_GT(syncs, 8);

    const char* points = std::getenv("WH_SYNC_POINTS");
    const long tries = points != nullptr ? std::atol(points) : 12;
    const bool all = tries <= 0 || tries >= syncs;
    std::set<long> failFrom;
    for (long i = 0; i < (all ? syncs : tries); ++i) {
        failFrom.insert(all ? i + 1 : 1 + i * (syncs - 1) / (tries - 1 > 0 ? tries - 1 : 1));
    }
    int boundaries = 0;
    int shownExactly = 0;
    for (long n : failFrom) {
        SCOPED_TRACE("syncs failing from " + std::to_string(n) + " of " + std::to_string(syncs));
        fs::remove_all(save);
        fs::remove_all(dumps);
        fs::create_directories(dumps);
        const GameRun run = runGame(options(root / "session.txt", {"WH_FAIL_SYNC_AT=" + std::to_string(n)}));
        ASSERT_TRUE(run.exited) << run.describe() << "\n" << run.out << run.err;
        // A save that failed as it was made stops the game before any operation.
        EXPECT_TRUE(run.exitCode == 0 || run.err.find("cannot open the save folder") != std::string::npos)
            << run.out << run.err;
        std::vector<Json> ledgers{Json::object()};
        for (int op = 1; fs::exists(dumps / ("after-" + std::to_string(op) + ".json")); ++op) {
            ledgers.push_back(
                ledgerOf(Json::parse(readFile(dumps / ("after-" + std::to_string(op) + ".json")))["store"]));
        }
        const Json now = reopenedLedger();
        const bool atBoundary = std::find(ledgers.begin(), ledgers.end(), now) != ledgers.end();
        EXPECT_TRUE(atBoundary) << "the next start reads " << now.dump() << ", the ledger after no operation\n"
                                << run.out << run.err;
        boundaries += atBoundary ? 1 : 0;
        const bool told = run.err.find("some progress of this run could not be saved") != std::string::npos;
        if (now == ledgers.back()) {
            ++shownExactly;
        } else {
            EXPECT_TRUE(told) << "the game showed " << ledgers.back().dump() << " and said nothing, but the next "
                              << "start reads " << now.dump() << "\n"
                              << run.out << run.err;
        }
    }
    std::cout << "failing syncs: " << failFrom.size() << " of " << syncs << " sync points tried; " << boundaries
              << " saves equal the ledger after a whole operation, " << shownExactly
              << " exactly what the game showed at its end (the others were told to the player as unsaved)\n";
}

}  // namespace
}  // namespace wh::test
