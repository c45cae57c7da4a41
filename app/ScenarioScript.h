#pragma once
// The text of a scenario: one command a line, `#` starts a comment,
// arguments with spaces in double quotes (\" inside quotes).

#include <string>
#include <vector>

namespace wh {

struct ScenarioLine {
    int number = 0;    // 1-based line in the file
    std::string text;  // the line as written, for messages
    std::vector<std::string> words;
};

struct ScenarioScript {
    std::vector<ScenarioLine> lines;
    std::vector<std::string> errors;  // "line 3: unterminated quote"
};

ScenarioScript parseScenario(const std::string& text);

}  // namespace wh
