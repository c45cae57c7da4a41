#pragma once
// A store that lives in memory only: for tests and for runs that must not
// touch the player's save.

#include <string_view>

#include "engine/store/Store.h"

namespace wh {

class MemoryStore final : public Store {
public:
    std::vector<std::pair<std::string, Value>> entries() const override;

protected:
    const Value* stored(std::string_view key) const override;
    void put(std::string_view key, Value value) override;
    bool commit(const Values& values) override;
    bool commitReplacing(const Values& values) override;

private:
    Values values_;
};

}  // namespace wh
