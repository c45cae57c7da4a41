#pragma once
// Values written as text in scenario lines and recorded inputs.

#include <string>

namespace wh {

// A whole decimal number, nothing after it.
bool parseNumber(const std::string& s, double& out);
// A number without a fraction that fits 32 bits.
bool parseInt(const std::string& s, int& out);
// "true" or "false".
bool parseBool(const std::string& s, bool& out);

}  // namespace wh
