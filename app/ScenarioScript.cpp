/*
 * Turns scenario text into numbered lines of words, reading each line character by character. A
 * line with an open quote becomes an error and parsing goes on, so one pass finds them all.
 */
#include "app/ScenarioScript.h"

#include <sstream>

namespace wh {

namespace {
// Splits one line into words; false when a quote is left open.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    std::string cur;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A backslash before any other character stays as written.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Set by the quote itself, so "" gives an empty argument, and a"b c" is the single
            // word ab c.
            inWord = true;
        } else if (c == '#' && !inWord) {
            // Inside a word it is an ordinary character: a#b stays whole.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) words.push_back(cur);
    return true;
}
}  // namespace

ScenarioScript parseScenario(const std::string& text) {
    ScenarioScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too.
        ++number;
        ScenarioLine parsed{number, line, {}};
        if (!splitWords(line, parsed.words)) {
            script.errors.push_back("line " + std::to_string(number) + ": a double quote is not closed");
            continue;
        }
        if (!parsed.words.empty()) script.lines.push_back(std::move(parsed));
    }
    return script;
}

}  // namespace wh
