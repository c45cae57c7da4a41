/*
 * Gives typed access to progress values in one key-value store and tells listeners when a balance
 * is set. Getters and setters go through store(), which picks the bound store or an in-memory
 * fallback; the coin and gem setters then leave their notification to afterCommit. Listener lists
 * are vectors that are replaced, not edited, so a notification can walk its snapshot while others
 * subscribe or leave. useStore has to come before the first access, because values written to the
 * fallback aren't copied to a store bound later.
 */
#include "game/progress/Qor_SecretData.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/log.h"

namespace wh {

namespace {

constexpr const char* kCoinsKey = "coins";
constexpr const char* kGemsKey = "gems";
constexpr const char* kRemoveAdsKey = "removeads";
constexpr const char* kSelectedPlayerKey = "selectedPlayer";
constexpr const char* kLevelKey = "Level";
constexpr const char* kLevelFlyingKey = "LevelFlying";
constexpr const char* kPlayModeKey = "playMode";

std::atomic<KeyValueStore*> gStore{nullptr};

// Stands in when nothing was bound, so a missing store loses nothing within
// the run instead of crashing.
KeyValueStore& unboundStore() {
    static const std::unique_ptr<KeyValueStore> store = makeMemoryStore();
    static std::atomic<bool> warned{false};
    // exchange returns the previous value, so just one caller logs, even if several threads arrive
    // together.
    if (!warned.exchange(true)) {
        logError(
            "progress store: no key-value store is bound (call Qor_SecretData::useStore at start-up); "
            "progress is kept in memory for this run only");
    }
    return *store;
}

}  // namespace

Qor_SecretData::ListenerList Qor_SecretData::allDaimondUpdate;
Qor_SecretData::ListenerList Qor_SecretData::allCashUpdate;

// Compares the text of the tags, since equal literals need not share an address, and treats a null
// tag as an empty one. The callbacks are left out because two std::function objects can't be
// compared.
bool Qor_SecretData::Listener::sameAs(const Listener& other) const {
    const char* a = operation != nullptr ? operation : "";
    const char* b = other.operation != nullptr ? other.operation : "";
    return owner == other.owner && std::strcmp(a, b) == 0;
}

// Starts from an empty vector, not a null pointer, so the other methods can dereference the loaded
// list unchecked.
Qor_SecretData::ListenerList::ListenerList() : list_(std::make_shared<const std::vector<Listener>>()) {}

// Duplicates are kept: a listener added twice is called twice and needs two removals.
void Qor_SecretData::ListenerList::add(Listener listener) {
    auto current = std::atomic_load(&list_);
    for (;;) {
        auto next = std::make_shared<std::vector<Listener>>(*current);
        next->push_back(listener);
        std::shared_ptr<const std::vector<Listener>> swapped = std::move(next);
        // On failure current is reloaded with the list now in place, so the next round copies that
        // one and no other change is lost. The weak form may also fail without a change, which
        // costs one more round.
        if (std::atomic_compare_exchange_weak(&list_, &current, swapped)) return;
    }
}

void Qor_SecretData::ListenerList::remove(const Listener& listener) {
    auto current = std::atomic_load(&list_);
    for (;;) {
        auto found = current->end();
        for (auto it = current->begin(); it != current->end(); ++it) {
            // Going on after a match leaves found at the last one: removing A from A, B, A leaves
            // A, B.
            if (it->sameAs(listener)) found = it;
        }
        if (found == current->end()) return;
        auto next = std::make_shared<std::vector<Listener>>();
        // A match was found above, so the size is at least 1 and the subtraction can't wrap.
        next->reserve(current->size() - 1);
        for (auto it = current->begin(); it != current->end(); ++it) {
            if (it != found) next->push_back(*it);
        }
        std::shared_ptr<const std::vector<Listener>> swapped = std::move(next);
        if (std::atomic_compare_exchange_weak(&list_, &current, swapped)) return;
    }
}

void Qor_SecretData::ListenerList::notifyAll() const {
    // A snapshot: listeners that subscribe or leave while being called change
    // the next notification, not this one.
    const auto snapshot = std::atomic_load(&list_);
    for (const auto& l : *snapshot) {
        // Calling an empty std::function throws std::bad_function_call, so an entry without a
        // callback is skipped.
        if (l.call) l.call();
    }
}

std::size_t Qor_SecretData::ListenerList::size() const { return std::atomic_load(&list_)->size(); }

Qor_SecretData& Qor_SecretData::Instance() {
    static Qor_SecretData instance;
    return instance;
}

// Keeps the bare pointer without taking ownership, so the store must stay alive until it is
// replaced or detached.
void Qor_SecretData::useStore(KeyValueStore* store) { gStore.store(store); }

KeyValueStore& Qor_SecretData::store() const {
    KeyValueStore* s = gStore.load();
    return s != nullptr ? *s : unboundStore();
}

int Qor_SecretData::Coins() const { return store().getInt(kCoinsKey, 0); }
void Qor_SecretData::Coins(int value) {
    store().setBalance(kCoinsKey, value);
    store().afterCommit([] { allCashUpdate.notifyAll(); });
}

int Qor_SecretData::Gems() const { return store().getInt(kGemsKey, 0); }
void Qor_SecretData::Gems(int value) {
    store().setBalance(kGemsKey, value);
    store().afterCommit([] { allDaimondUpdate.notifyAll(); });
}

int Qor_SecretData::checkAd() const { return store().getInt(kRemoveAdsKey, 0); }
void Qor_SecretData::checkAd(int value) { store().setInt(kRemoveAdsKey, value); }

int Qor_SecretData::finalPlayer() const { return store().getInt(kSelectedPlayerKey, 0); }
void Qor_SecretData::finalPlayer(int value) { store().setInt(kSelectedPlayerKey, value); }

// A save without this key starts at mission 1, while balances start at 0.
int Qor_SecretData::Mission() const { return store().getInt(kLevelKey, 1); }
void Qor_SecretData::Mission(int value) { store().setInt(kLevelKey, value); }

int Qor_SecretData::MissionFlying() const { return store().getInt(kLevelFlyingKey, 1); }
void Qor_SecretData::MissionFlying(int value) { store().setInt(kLevelFlyingKey, value); }

// Lives under "playMode", a different key from the "Mode" that storePlayMode writes, so setting
// one leaves the other as it was.
int Qor_SecretData::ModeID() const { return store().getInt(kPlayModeKey, 1); }
void Qor_SecretData::ModeID(int value) { store().setInt(kPlayModeKey, value); }

int Qor_SecretData::Add(int a, int b) {
    // A wrapped sum would turn a large balance negative; stop at the limits instead.
    const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    // The 64-bit sum makes this test possible: 2147483647 + 1 would overflow an int, but here
    // gives 2147483648 and is cut back to 2147483647.
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// With no separator, {1, 23} and {12, 3} after the same prefix give the same key, so callers need
// number ranges that can't run together.
std::string composedKey(const std::string& prefix, std::initializer_list<int> numbers, const std::string& suffix) {
    std::string key = prefix;
    for (int n : numbers) key += std::to_string(n);
    key += suffix;
    return key;
}

}  // namespace wh
