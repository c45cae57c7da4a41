// The game killed with SIGKILL at random moments while a scenario earns and
// spends coins and buys vehicles and colours on the real content, then
// started again on the same save folder: the save opens quietly and holds
// every write that had returned before the kill.
//
// The scenario says "step N earn A" or "step N buy KEY" before each action
// and "step N done" after it; the runner prints "coins a -> b" once a new
// balance is stored. Standard output is a terminal, so each line is out the
// moment it is printed. A printed line therefore proves the writes before it
// returned. After each kill a second run dumps the save, and the test checks:
// - it opens without a damage notice, and no damaged copy appears;
// - no key that was saved before has gone;
// - the balance is the last one printed, or, when the kill came inside a
//   step before its balance line, the balance that step was about to store;
// - every item whose purchase step printed "done" after paying is owned.
//
// WH_PROOF_KILLS sets the number of kills (10 by default; 200 or more for the
// full run), WH_PROOF_SEED replays a run's kill moments.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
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

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// The coin vehicles of the showroom and the garage's palette.
constexpr int kCoinVehicles[] = {1, 2, 3, 5};
constexpr int kColours = 11;

// One cycle's scenario: earnings in the menu, then a vehicle and two colours
// in the showroom, then one more earning. Amounts differ from cycle to cycle.
std::string cycleScript(int cycle) {
    const int vehicle = kCoinVehicles[cycle % 4];
    std::ostringstream s;
    int step = 0;
    auto earn = [&](const std::string& call, int amount) {
        ++step;
        s << "say step " << step << " earn " << amount << "\n" << call << "\nsay step " << step << " done\n";
    };
    auto buy = [&](const std::string& key, const std::vector<std::string>& calls) {
        ++step;
        s << "say step " << step << " buy " << key << "\n";
        for (const auto& c : calls) s << c << "\n";
        s << "say step " << step << " done\n";
    };
    s << "load Qor_Menu\n";
    earn("call /MenuController coins", 100);
    earn("call /Canvas/Shop addCoins " + std::to_string(1500 + 7 * cycle), 1500 + 7 * cycle);
    earn("call /Canvas/Shop addCoins " + std::to_string(900 + cycle), 900 + cycle);
    s << "load Qor_PlayerSelection\nframes 2\n";
    for (int i = 0; i < vehicle; ++i) s << "call Qor_ModelsChoose Next\n";
    buy("UnlockedPlayer" + std::to_string(vehicle), {"call Qor_ModelsChoose buyPlayer"});
    s << "call /SelectionController cutmizationActive\ncall /Canvas/Garage RGB_\n";
    for (int k : {1 + cycle % (kColours - 1), 1 + (cycle + 5) % (kColours - 1)}) {
        buy("colorPurchased" + std::to_string(vehicle) + std::to_string(k),
            {"call /Canvas/Garage updateColor " + std::to_string(k), "call /Canvas/Garage buyColor"});
    }
    s << "load Qor_Menu\n";
    earn("call /MenuController coins", 100);
    s << "say cycle finished\n";
    return s.str();
}

struct Step {
    int number = 0;
    bool earn = false;
    int amount = 0;   // earn
    std::string key;  // buy
    bool done = false;
    bool coinsChanged = false;
    bool coinsDown = false;
};

struct RunLog {
    std::vector<Step> steps;
    std::optional<int> firstFrom;  // "a" of the first balance line
    std::optional<int> lastCoins;  // "b" of the last balance line
};

// Only whole lines count: a line cut by the kill proves nothing.
RunLog readRun(const std::string& out) {
    static const std::regex kCoins(R"(\] coins (-?\d+) -> (-?\d+)$)");
    static const std::regex kStart(R"(\] step (\d+) (earn (\d+)|buy (\S+))$)");
    static const std::regex kDone(R"(\] step (\d+) done$)");
    RunLog log;
    std::size_t begin = 0;
    for (std::size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = out.substr(begin, end - begin);
        std::smatch m;
        if (std::regex_search(line, m, kCoins)) {
            const int from = std::stoi(m[1]);
            const int to = std::stoi(m[2]);
            if (!log.firstFrom) log.firstFrom = from;
            log.lastCoins = to;
            if (!log.steps.empty() && !log.steps.back().done) {
                log.steps.back().coinsChanged = true;
                log.steps.back().coinsDown = log.steps.back().coinsDown || to < from;
            }
        } else if (std::regex_search(line, m, kStart)) {
            Step s;
            s.number = std::stoi(m[1]);
            s.earn = m[3].matched;
            if (s.earn) s.amount = std::stoi(m[3]);
            if (m[4].matched) s.key = m[4];
            log.steps.push_back(s);
        } else if (std::regex_search(line, m, kDone)) {
            if (!log.steps.empty() && log.steps.back().number == std::stoi(m[1])) log.steps.back().done = true;
        }
    }
    return log;
}

class DurabilityTest : public ::testing::Test {
protected:
    std::vector<std::string> args(const fs::path& script) {
        return {"--headless", "--content", realContent().string(), "--save-dir", save.string(),  "--seed",
                "1",          "--ads",     "latency=0,length=0.5", "--script",   script.string()};
    }

    // The store as a fresh run of the game finds it.
    Json reopen(int cycle) {
        const fs::path dump = root / "dump.json";
        fs::remove(dump);
        writeFile(root / "verify.txt", "dump " + dump.string() + "\n");
        GameRunOptions o;
        o.args = args(root / "verify.txt");
        const GameRun run = runGame(o);
        EXPECT_TRUE(run.exited && run.exitCode == 0)
            << "cycle " << cycle << ": the restart failed: " << run.describe() << "\n"
            << run.out << run.err;
        EXPECT_EQ(run.out.find("could not be read"), std::string::npos) << "cycle " << cycle << ":\n" << run.out;
        for (const auto& e : fs::directory_iterator(save)) {
            EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos)
                << "cycle " << cycle << ": " << e.path();
        }
        const Json state = Json::parse(readFile(dump), nullptr, false);
        if (state.is_discarded() || !state.contains("store")) {
            ADD_FAILURE() << "cycle " << cycle << ": no state dump";
            return Json::object();
        }
        return state["store"];
    }

    static int coinsOf(const Json& store) { return store.contains("coins") ? store["coins"].get<int>() : 0; }

    ProofFolder root{"wh-durability"};
    fs::path save = root / "save";
};

TEST_F(DurabilityTest, EveryReturnedWriteSurvivesKillsAtRandomMoments) {
    for (const char* scene : {"Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection"}) {
        if (!fs::exists(realContent() / "scenes" / (std::string(scene) + ".json"))) {
            GTEST_SKIP() << scene << " is not in the content yet";
        }
    }
    const int kills = envInt("WH_PROOF_KILLS", 10);
    const unsigned seed = static_cast<unsigned>(envInt("WH_PROOF_SEED", static_cast<int>(std::random_device{}())));
    std::cout << "durability: " << kills << " kills, WH_PROOF_SEED=" << seed << "\n";
    std::mt19937 rng(seed);

    // A whole cycle first: the scenario works on this content, and its length
    // sets the range of the kill moments.
    writeFile(root / "cycle0.txt", cycleScript(0));
    GameRunOptions first;
    first.args = args(root / "cycle0.txt");
    first.terminal = true;
    const GameRun whole = runGame(first);
    ASSERT_TRUE(whole.exited && whole.exitCode == 0) << whole.describe() << "\n" << whole.out << whole.err;
    const RunLog wholeLog = readRun(whole.out);
    ASSERT_EQ(wholeLog.steps.size(), 7U) << whole.out;
    for (const Step& s : wholeLog.steps) {
        ASSERT_TRUE(s.done && s.coinsChanged) << "step " << s.number << " changed no balance:\n" << whole.out;
        ASSERT_EQ(s.coinsDown, !s.earn) << "step " << s.number << ":\n" << whole.out;
    }
    Json saved = reopen(0);
    ASSERT_EQ(coinsOf(saved), wholeLog.lastCoins.value_or(-1));
    std::set<std::string> owned;
    for (const Step& s : wholeLog.steps) {
        if (!s.earn) owned.insert(s.key);
    }
    const double length = whole.seconds;

    int killed = 0;
    int inStep = 0;
    int beforeAnyLine = 0;
    for (int cycle = 1; killed < kills && !HasFailure(); ++cycle) {
        const fs::path script = root / "cycle.txt";
        writeFile(script, cycleScript(cycle));
        GameRunOptions o;
        o.args = args(script);
        o.terminal = true;
        o.killAfter = std::uniform_real_distribution<double>(0.0, length)(rng);
        const GameRun run = runGame(o);
        const RunLog log = readRun(run.out);
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0) << "cycle " << cycle << ": " << run.out << run.err;
        } else {
            ASSERT_TRUE(run.killed && !run.hung) << "cycle " << cycle << ": " << run.describe() << "\n" << run.err;
            ++killed;
        }
        const int before = coinsOf(saved);
        if (log.firstFrom) {
            EXPECT_EQ(*log.firstFrom, before) << "cycle " << cycle << ": the run did not start from the saved balance";
        }
        const int confirmed = log.lastCoins.value_or(before);
        const Step* open = !log.steps.empty() && !log.steps.back().done ? &log.steps.back() : nullptr;
        for (const Step& s : log.steps) {
            if (s.done && !s.earn && s.coinsDown) owned.insert(s.key);
        }
        if (open != nullptr) ++inStep;
        if (run.out.empty()) ++beforeAnyLine;

        const Json now = reopen(cycle);
        const int coins = coinsOf(now);
        std::ostringstream context;
        context << "cycle " << cycle << ", " << run.describe() << ", WH_PROOF_SEED=" << seed << "\n" << run.out;
        if (open != nullptr && !open->coinsChanged) {
            // The step in flight may have stored its balance just before the kill.
            if (open->earn) {
                EXPECT_TRUE(coins == confirmed || coins == confirmed + open->amount)
                    << coins << " is neither " << confirmed << " nor " << confirmed + open->amount << "; "
                    << context.str();
            } else {
                EXPECT_TRUE(coins <= confirmed && coins >= 0) << coins << " vs " << confirmed << "; " << context.str();
            }
        } else {
            EXPECT_EQ(coins, confirmed) << context.str();
        }
        for (const auto& [key, value] : saved.items()) {
            EXPECT_TRUE(now.contains(key)) << "\"" << key << "\" was saved and is gone; " << context.str();
        }
        for (const std::string& key : owned) {
            EXPECT_TRUE(now.contains(key)) << "bought " << key << " is not owned; " << context.str();
        }
        saved = now;
    }
    std::cout << "durability: " << killed << " kills, " << inStep << " inside a step, " << beforeAnyLine
              << " before the first line; final balance " << coinsOf(saved) << ", " << owned.size() << " items owned\n";
    EXPECT_EQ(killed, kills);
}

}  // namespace
}  // namespace wh::test
