#pragma once
// The engine side of the key-value store: the game sees KeyValueStore, the
// engine can also list the entries (state dump) and ask about failures.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs.h"

namespace wh {

class Store : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;

    // Every entry, sorted by key.
    virtual std::vector<std::pair<std::string, Value>> entries() const = 0;
    // The last write failure, or empty when every write so far was saved.
    virtual std::string lastError() const { return {}; }
};

}  // namespace wh
