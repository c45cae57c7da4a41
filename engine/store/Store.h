#pragma once
// The engine side of the key-value store: the game sees KeyValueStore, the
// engine can also list the entries (state dump) and ask about failures.
//
// A store is used from the main thread only; it has no locking of its own.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace wh {

class Store : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;

    // Every entry, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, Value>> entries() const = 0;
    // The last write failure, or empty when every write so far was saved. Set
    // from the start when writes cannot reach the save at all (read-only folder).
    virtual std::string lastError() const { return {}; }
    // A message for the player about their save, set when the store opened
    // (a damaged file was moved aside and a fresh save started); empty otherwise.
    virtual std::string notice() const { return {}; }
};

}  // namespace wh
