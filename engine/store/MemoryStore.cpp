/*
 * Keeps the entries in memory alone, so a write succeeds at once and lasts only as long as the
 * object.
 */
#include "engine/store/MemoryStore.h"

namespace wh {

const Store::Value* MemoryStore::stored(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

// Adds to or overwrites what is there; keys not in values stay.
bool MemoryStore::commit(const Values& values) {
    for (const auto& [key, value] : values) put(key, value);
    return true;
}

std::vector<std::pair<std::string, Store::Value>> MemoryStore::entries() const {
    return {values_.begin(), values_.end()};
}

std::unique_ptr<KeyValueStore> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

// Unlike commit, drops the keys that values lacks.
bool MemoryStore::commitReplacing(const Values& values) {
    values_ = values;
    return true;
}

}  // namespace wh
