/*
 * Reads the numbers of command-line options and refuses those that are malformed or out of range.
 * numberIn builds a validator for a single number, while parseSize and parseSafeArea split a text
 * into several; all three read through numberOf.
 */
#include "app/NumberOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace wh {

namespace {

constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 8192;
constexpr float kWidestInset = 8192.0F;

// The whole of text as one number of type T.
template <class T>
bool numberOf(std::string_view text, T& out) {
    // from_chars stops at the first character it cannot use, so ptr must reach the end: "12px" is
    // refused. out may already hold 12 then, which is why callers read into locals.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string shortest(double v) {
    std::string text = std::to_string(v);
    // "0.500000" becomes "0.5"; "8192.000000" becomes "8192." and then loses the point.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

CLI::Validator numberIn(double lo, double hi, bool whole, const std::string& what) {
    const std::string range = "from " + shortest(lo) + " to " + shortest(hi);
    return CLI::Validator(
        [=](const std::string& text) -> std::string {
            double v = 0.0;
            const bool read = numberOf(text, v);
            if (!read || !std::isfinite(v) || v < lo || v > hi || (whole && v != std::floor(v)))
                return "\"" + text + "\" is not " + what + " " + range;
            return {};
        },
        what);
}

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string_view all(text);
    int w = 0;
    int h = 0;
    if (!numberOf(all.substr(0, x), w) || !numberOf(all.substr(x + 1), h)) return false;
    if (w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) return false;
    width = w;
    height = h;
    return true;
}

bool parseSafeArea(const std::string& text, Insets& out) {
    float edges[4] = {};
    std::string_view rest(text);
    for (int i = 0; i < 4; ++i) {
        // The last edge takes all that remains, so in "1,2,3,4,5" it is "4,5" and is refused.
        const auto comma = i < 3 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos || !numberOf(rest.substr(0, comma), edges[i]) || !std::isfinite(edges[i]) ||
            edges[i] < 0.0F || edges[i] > kWidestInset) {
            return false;
        }
        rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
    }
    out = Insets{edges[0], edges[1], edges[2], edges[3]};
    return true;
}

}  // namespace wh
