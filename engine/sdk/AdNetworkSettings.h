#pragma once
// How the local ad network behaves: fill rate, answer latency, overlay length,
// failed openings and the seed of its dice.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace wh {

struct AdNetworkSettings {
    double fill = 1.0;      // share of loads that succeed, 0..1
    double latency = 0.5;   // seconds before a load (or the initialisation) answers
    double length = 3.0;    // seconds a full-screen ad stays up when nobody closes it
    double failOpen = 0.0;  // share of shows that fail to open, 0..1
    unsigned seed = 1;

    // Applies "fill=1,latency=0.5,length=3,fail-open=0.2" (keys may be left
    // out, empty text changes nothing). On an error nothing is changed and
    // error names the bad item.
    bool applyText(std::string_view text, std::string& error);
    // The same keys as a JSON object: {"fill": 1, "fail-open": 0.2}.
    bool applyJson(const nlohmann::json& object, std::string& error);

    std::string toText() const;
};

}  // namespace wh
