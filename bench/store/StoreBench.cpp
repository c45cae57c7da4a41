// The key-value store: reads from the mirror (goal under 100 ns) and durable
// writes (goal: median under 50 us). The save goes to a temporary folder, or
// to WH_BENCH_DIR to measure a particular disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;  // about what a full save of the game holds

// Owns a uniquely named folder and deletes it with its contents on destruction. Declare it before
// the store that lives in it: locals are destroyed in reverse order, so the store closes before
// its files go.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("WH_BENCH_DIR");
        // mkdtemp overwrites the six X's in place, which is why the pattern is a mutable string
        // and is read back as the path afterwards.
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "wh-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the bench");
        path_ = pattern;
    }
    ~BenchFolder() {
        // With an error code, remove_all reports a failed deletion there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string keyName(int i) { return "car." + std::to_string(i) + ".bestLapMillis"; }

// Writes an int and a string for each index, so the store starts with 400 entries under the names
// the benchmarks look up. A failed open throws.
std::unique_ptr<SqliteStore> filledStore(const BenchFolder& folder) {
    SqliteStore::OpenResult r = SqliteStore::open(folder.path());
    if (!r.store) throw std::runtime_error(r.error);
    for (int i = 0; i < kKeys; ++i) {
        r.store->setInt(keyName(i), i * 1000);
        r.store->setString("name." + std::to_string(i), "Driver " + std::to_string(i));
    }
    // The explicit move is needed because r.store is a member of a local, which a plain return
    // would try to copy.
    return std::move(r.store);
}

void BM_MirrorGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    // Index 200 / 2 + 17 = 117 lies within the filled range, so this measures a hit. The key is
    // built before the loop to keep string building out of the time.
    const std::string key = keyName(kKeys / 2 + 17);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, -1));
}
BENCHMARK(BM_MirrorGetInt);

void BM_MirrorGetIntMissing(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    // Shaped like the real keys, but "none" is never an index, so the lookup misses and takes the
    // default.
    const std::string key = "car.none.bestLapMillis";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, -1));
}
BENCHMARK(BM_MirrorGetIntMissing);

void BM_MirrorGetString(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    const std::string key = "name.117";
    for (auto _ : state) benchmark::DoNotOptimize(store->getString(key));
}
BENCHMARK(BM_MirrorGetString);

void BM_MirrorHasKey(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    const std::string key = keyName(42);
    for (auto _ : state) benchmark::DoNotOptimize(store->hasKey(key));
}
BENCHMARK(BM_MirrorHasKey);

// Times each write on its own, so the median and the tail can be reported
// (checkpoints of the -wal make a few writes much slower than the rest).
template <class Write>
void timeWrites(benchmark::State& state, Write write) {
    std::vector<double> micros;
    // Room for 65,536 samples up front. Beyond that the vector grows, but outside the span
    // measured for each write.
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(i++);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // This time counts only when the benchmark is registered with UseManualTime, as both
        // callers are.
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    // Picks a sample by rank, rounding down: with 1,000 samples, q = 0.99 gives 0.99 * 999 =
    // 989.01, so index 989. It needs sorted, non-empty samples.
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_DurableSetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    // Cycling through the existing keys keeps the store at its size while the values change: key 0
    // gets 0, then 200, then 400.
    timeWrites(state, [&](int i) { store->setInt(keyName(i % kKeys), i); });
    // Read once after the loop, so the check adds nothing to the write times.
    if (!store->lastError().empty()) state.SkipWithError(store->lastError().c_str());
}
BENCHMARK(BM_DurableSetInt)->UseManualTime();

void BM_DurableSetString(benchmark::State& state) {
    BenchFolder folder;
    auto store = filledStore(folder);
    timeWrites(state,
               [&](int i) { store->setString("name." + std::to_string(i % kKeys), "Lap " + std::to_string(i)); });
    if (!store->lastError().empty()) state.SkipWithError(store->lastError().c_str());
}
BENCHMARK(BM_DurableSetString)->UseManualTime();

void BM_OpenAndLoad(benchmark::State& state) {
    BenchFolder folder;
    // Closes the filled store before timing, leaving its files for each open to load.
    filledStore(folder).reset();
    for (auto _ : state) {
        // The result goes out of scope in each iteration, so closing the store is part of the
        // measured time.
        SqliteStore::OpenResult r = SqliteStore::open(folder.path());
        benchmark::DoNotOptimize(r.store);
    }
}
BENCHMARK(BM_OpenAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh
