#include "engine/store/MemoryStore.h"

namespace wh {

int MemoryStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* n = std::get_if<int>(&it->second);
    return n ? *n : fallback;
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(fallback);
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
}

const Store::Value* MemoryStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, Store::Value>> MemoryStore::entries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace wh
