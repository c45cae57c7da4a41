#pragma once
// A store that lives in memory only: for tests and for runs that must not
// touch the player's save.

#include <map>
#include <string>
#include <string_view>

#include "engine/store/Store.h"

namespace wh {

class MemoryStore final : public Store {
public:
    int getInt(std::string_view key, int fallback = 0) const override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;

    std::vector<std::pair<std::string, Value>> entries() const override;

    // The value held under key, or null.
    const Value* find(std::string_view key) const;

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace wh
