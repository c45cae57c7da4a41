#pragma once
// The key-value store: persistent 32-bit integers and UTF-8 strings by text key.
// Reads are cheap (an in-memory mirror); a write is durable when it returns.

#include <string>
#include <string_view>

namespace wh {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // A key holds one type at a time; reading it as the other type gives the fallback.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
};

}  // namespace wh
