/*
 * Strict text parsing that reports bad input by returning false, with parseInt built on
 * parseNumber.
 */
#include "app/TextValues.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace wh {

bool parseNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    // Requiring the end of input refuses "12x" and "12 ", though out may already hold 12.
    return !in.fail() && in.eof();
}

bool parseInt(const std::string& s, int& out) {
    double d = 0;
    // "3.0" passes and "3.5" fails; the range test must precede the cast, which is undefined for
    // values outside int.
    if (!parseNumber(s, d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
    out = static_cast<int>(d);
    return true;
}

bool parseBool(const std::string& s, bool& out) {
    if (s != "true" && s != "false") return false;
    out = s == "true";
    return true;
}

}  // namespace wh
