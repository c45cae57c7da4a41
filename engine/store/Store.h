#pragma once
// The engine side of the key-value store: the game sees KeyValueStore, the
// engine can also list the entries (state dump) and ask about failures.
//
// Transactions and type checks live here once; a backend only looks values up
// and writes them, one at a time or as one commit.
//
// A store is used from the main thread only; it has no locking of its own.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace wh {

class Store : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    int getInt(std::string_view key, int fallback = 0) const final;
    std::string getString(std::string_view key, std::string_view fallback = "") const final;
    bool hasKey(std::string_view key) const final;
    void setInt(std::string_view key, int value) final;
    void setString(std::string_view key, std::string_view value) final;
    void setBalance(std::string_view key, int value) final;
    bool transaction(const std::function<void()>& writes) final;
    void afterCommit(std::function<void()> call) final;

    // The whole save becomes values, in one commit: every other key goes. On
    // false (a write failed, or a transaction is open) nothing changed.
    bool replaceAll(const Values& values);

    // Every committed entry, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, Value>> entries() const = 0;
    // The last write failure, or empty when every write so far was saved. Set
    // from the start when writes cannot reach the save at all (read-only folder).
    virtual std::string lastError() const { return {}; }
    // A message for the player about their save, set when the store opened
    // (a damaged file was moved aside and a fresh save started); empty otherwise.
    virtual std::string notice() const { return {}; }

    using KeySet = std::set<std::string, std::less<>>;
    // From now on, notes every key read, asked about or written (a recorded
    // run's replay needs those of the save it started from, and no others).
    void trackUse() { used_.emplace(); }
    // The keys used since trackUse(), or null when not tracking.
    const KeySet* usedKeys() const { return used_ ? &*used_ : nullptr; }

protected:
    // The committed value under key, or null.
    virtual const Value* stored(std::string_view key) const = 0;
    // One write outside a transaction.
    virtual void put(std::string_view key, Value value) = 0;
    // Every entry of values as one commit; on false nothing changed (the
    // backend has logged why).
    virtual bool commit(const Values& values) = 0;
    // Every entry removed and values written, as one commit; on false nothing changed.
    virtual bool commitReplacing(const Values& values) = 0;
    // key is a balance from now on (setBalance): a backend that can meet
    // another writer saves its changes rather than its totals.
    virtual void balanceKey(std::string_view /*key*/) {}

private:
    const Value* lookup(std::string_view key) const;
    void write(std::string_view key, Value value);
    void wrongType(std::string_view key, bool numberWanted) const;

    int depth_ = 0;  // open transactions, nested ones included
    Values batch_;
    std::vector<std::function<void()>> afterCommit_;
    void use(std::string_view key) const;

    mutable std::set<std::string, std::less<>> wrongTypeLogged_;
    mutable std::optional<KeySet> used_;
};

// Keys come from game code; keep control bytes out of log lines.
std::string printableKey(std::string_view key);

}  // namespace wh
