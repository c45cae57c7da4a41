#pragma once
// The key-value store: persistent 32-bit integers and UTF-8 strings by text key.
// Reads are cheap (an in-memory mirror); a write is durable when it returns.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace wh {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // A key holds one type at a time; reading it as the other type gives the
    // fallback (logged once per key) and leaves the stored value as it is.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // A balance (coins, gems) written as its new total, like setInt; what
    // reaches the save is the change from the total read here, added to what
    // the save holds then (within the 32-bit range), so that no change made
    // meanwhile by another writer is overwritten.
    virtual void setBalance(std::string_view key, int value) = 0;

    // Writes that belong together (a price and what it buys) commit as one:
    // inside writes, reads see the transaction's own writes; the stored values
    // change, and the afterCommit calls run, only when it commits. A failed
    // commit changes nothing, is logged, and returns false. A transaction
    // opened inside another joins it (and returns true; the outer one commits).
    virtual bool transaction(const std::function<void()>& writes) = 0;
    // Runs call when the open transaction commits, never when it fails; at once
    // when no transaction is open.
    virtual void afterCommit(std::function<void()> call) = 0;
};

// A store that lives in memory only: for tests and for runs that must not
// touch the player's save.
std::unique_ptr<KeyValueStore> makeMemoryStore();

}  // namespace wh
