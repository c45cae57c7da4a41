/*
 * Reads and writes funnel through lookup() and write(), which consult the open transaction's batch
 * before the backend's stored() and put(). The outermost transaction() hands that batch to
 * commit() in one piece, then runs the calls queued by afterCommit(). While tracking is on, both
 * paths also note the key.
 */
#include "engine/store/Store.h"

#include "platform/log.h"

namespace wh {

std::string printableKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so bytes from 0x80 up pass through unchanged and the shift below stays within
    // kHex; a newline (0x0a) comes out as \x0a.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Store::use(std::string_view key) const {
    if (used_ && used_->find(key) == used_->end()) used_->emplace(key);
}

const Store::Value* Store::lookup(std::string_view key) const {
    use(key);
    // A transaction sees its own uncommitted writes.
    if (depth_ > 0) {
        if (auto it = batch_.find(key); it != batch_.end()) return &it->second;
    }
    return stored(key);
}

void Store::wrongType(std::string_view key, bool numberWanted) const {
    // A save edited by hand, or a key reused by another version of the game:
    // the reader gets its default, the stored value stays until a write replaces it.
    if (!wrongTypeLogged_.emplace(key).second) return;
    logError("store: \"" + printableKey(key) + "\" holds " +
             (numberWanted ? "text, not a number" : "a number, not text") +
             "; it reads as the default and the stored value is kept until a write replaces it");
}

int Store::getInt(std::string_view key, int fallback) const {
    const Value* v = lookup(key);
    if (!v) return fallback;
    if (const int* n = std::get_if<int>(v)) return *n;
    wrongType(key, true);
    return fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = lookup(key);
    if (!v) return std::string(fallback);
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    wrongType(key, false);
    return std::string(fallback);
}

bool Store::hasKey(std::string_view key) const { return lookup(key) != nullptr; }

void Store::write(std::string_view key, Value value) {
    use(key);
    if (depth_ == 0) {
        put(key, std::move(value));
        return;
    }
    if (auto it = batch_.find(key); it != batch_.end())
        it->second = std::move(value);
    else
        batch_.emplace(std::string(key), std::move(value));
}

void Store::setInt(std::string_view key, int value) { write(key, value); }

void Store::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void Store::setBalance(std::string_view key, int value) {
    // Marked before the write, because outside a transaction write() reaches put() at once.
    balanceKey(key);
    write(key, value);
}

bool Store::transaction(const std::function<void()>& writes) {
    // A nested transaction joins the outer one: its true means only that writes() returned, and
    // nothing is committed yet.
    if (depth_ > 0) {
        writes();
        return true;
    }
    depth_ = 1;
    try {
        writes();
    } catch (...) {
        depth_ = 0;
        batch_.clear();
        afterCommit_.clear();
        throw;
    }
    // Closed before commit and callbacks, so a callback's own write goes straight to put() and it
    // may open a new transaction.
    depth_ = 0;
    Values values = std::move(batch_);
    batch_.clear();
    std::vector<std::function<void()>> calls = std::move(afterCommit_);
    afterCommit_.clear();
    // A failed commit drops the queued calls; a transaction that wrote nothing skips commit() and
    // still runs them.
    if (!values.empty() && !commit(values)) return false;
    for (const auto& call : calls) call();
    return true;
}

bool Store::replaceAll(const Values& values) { return depth_ == 0 && commitReplacing(values); }

void Store::afterCommit(std::function<void()> call) {
    if (depth_ > 0)
        afterCommit_.push_back(std::move(call));
    else
        call();
}

}  // namespace wh
