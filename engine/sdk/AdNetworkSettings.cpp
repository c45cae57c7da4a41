/*
 * Reads ad network settings from key=value text or from a JSON object, and writes them as text.
 * Both readers work on a copy, pass each item through isKnownKey and setValue, and assign the copy
 * to *this after the last item has passed. That is why an error halfway leaves the settings as
 * they were. Keys that are not named keep their current value.
 */
#include "engine/sdk/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace wh {

namespace {

// Used for the error messages only. A new key also needs a place in isKnownKey and in setValue.
constexpr const char* kKnownKeys = "fill, latency, length, fail-open, seed";

bool isKnownKey(std::string_view key) {
    return key == "fill" || key == "latency" || key == "length" || key == "fail-open" || key == "seed";
}

std::string unknownKey(std::string_view key, const std::string& item) {
    return "ad network settings: unknown key \"" + std::string(key) + "\" in " + item + " (known keys: " + kKnownKeys +
           ")";
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Checks the range of one value of a known key and stores it; item is what the error quotes.
bool setValue(AdNetworkSettings& s, std::string_view key, double value, const std::string& item, std::string& error) {
    auto fail = [&](const char* why) {
        error = "ad network settings: " + item + ": " + why;
        return false;
    };
    // from_chars accepts "inf" and "nan", and NaN would slip through the share and seconds checks
    // below, since comparing it with < or > is false.
    if (!std::isfinite(value)) return fail("not a finite number");
    if (key == "fill" || key == "fail-open") {
        if (value < 0.0 || value > 1.0) return fail("must be a share between 0 and 1");
        (key == "fill" ? s.fill : s.failOpen) = value;
    } else if (key == "latency" || key == "length") {
        if (value < 0.0) return fail("must be zero or more seconds");
        (key == "latency" ? s.latency : s.length) = value;
    } else {
        // The callers have checked the key, so only seed is left here. The bounds keep the cast
        // within 32 unsigned bits; 1.5 is refused because its floor is 1.
        if (value < 0.0 || value > 4294967295.0 || value != std::floor(value))
            return fail("must be a whole number from 0 to 4294967295");
        s.seed = static_cast<unsigned>(value);
    }
    return true;
}

}  // namespace

bool AdNetworkSettings::applyText(std::string_view text, std::string& error) {
    AdNetworkSettings next = *this;
    if (trim(text).empty()) return true;
    std::string_view rest = text;
    // Runs once more after the last comma, so "fill=1," ends with an empty item and is an error,
    // as is "fill=1,,seed=2".
    for (bool more = true; more;) {
        const size_t comma = rest.find(',');
        more = comma != std::string_view::npos;
        // Without a comma, find gives npos and substr takes all that is left.
        const std::string_view item = trim(rest.substr(0, comma));
        if (more) rest.remove_prefix(comma + 1);
        const std::string quoted = "\"" + std::string(item) + "\"";
        if (item.empty()) {
            error = "ad network settings: empty item in \"" + std::string(text) + "\"; write key=value,key=value";
            return false;
        }
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            error =
                "ad network settings: " + quoted + ": missing '=', write key=value (known keys: " + kKnownKeys + ")";
            return false;
        }
        const std::string_view key = trim(item.substr(0, eq));
        if (!isKnownKey(key)) {
            error = unknownKey(key, quoted);
            return false;
        }
        const std::string_view number = trim(item.substr(eq + 1));
        double value = 0.0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The end check refuses trailing characters: "0.5s" parses as 0.5 but stops at the s.
        if (number.empty() || ec != std::errc{} || end != number.data() + number.size()) {
            error = "ad network settings: " + quoted + ": \"" + std::string(number) + "\" is not a number";
            return false;
        }
        if (!setValue(next, key, value, quoted, error)) return false;
    }
    *this = next;
    return true;
}

bool AdNetworkSettings::applyJson(const nlohmann::json& object, std::string& error) {
    if (!object.is_object()) {
        error =
            "ad network settings: expected a JSON object such as {\"fill\": 1, \"latency\": 0.5}, got " + object.dump();
        return false;
    }
    AdNetworkSettings next = *this;
    for (const auto& [key, value] : object.items()) {
        const std::string item = "\"" + key + "\": " + value.dump();
        if (!isKnownKey(key)) {
            error = unknownKey(key, item);
            return false;
        }
        // A quoted "1" or a true is refused here; integers and floats both become a double below.
        if (!value.is_number()) {
            error = "ad network settings: " + item + ": not a number";
            return false;
        }
        if (!setValue(next, key, value.get<double>(), item, error)) return false;
    }
    *this = next;
    return true;
}

std::string AdNetworkSettings::toText() const {
    std::ostringstream out;
    // Doubles get the stream's default six significant digits: 0.1234567 is written as 0.123457.
    out << "fill=" << fill << ",latency=" << latency << ",length=" << length << ",fail-open=" << failOpen
        << ",seed=" << seed;
    return out.str();
}

}  // namespace wh
