#pragma once
// Collects the diagnostic lines written while it lives, with the thread that
// wrote each, so tests can check exact texts and where they came from.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace wh::test {

class LogLines {
public:
    struct Line {
        bool error = false;
        std::string text;
        std::thread::id thread;
    };

    LogLines() {
        setLogListener([this](bool isError, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({isError, std::string(line), std::this_thread::get_id()});
        });
    }
    ~LogLines() { setLogListener({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Texts only, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines()) out.push_back(l.text);
        return out;
    }
    int count(std::string_view text) const {
        const auto all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Line& l) { return l.text == text; }));
    }
    // Lines of that text and level.
    int count(std::string_view text, bool error) const {
        const auto all = lines();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const Line& l) { return l.error == error && l.text == text; }));
    }
    bool has(std::string_view text) const { return count(text) > 0; }
    bool isError(std::string_view text) const { return count(text, true) > 0; }
    // Error lines containing part.
    int errorsContaining(std::string_view part) const {
        const auto all = lines();
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const Line& l) { return l.error && l.text.find(part) != std::string::npos; }));
    }
    // Information lines, in order.
    std::vector<std::string> infos() const {
        std::vector<std::string> out;
        for (const auto& l : lines()) {
            if (!l.error) out.push_back(l.text);
        }
        return out;
    }
    int countStartingWith(std::string_view prefix) const {
        const auto all = lines();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const Line& l) { return l.text.rfind(prefix, 0) == 0; }));
    }
    // The first line that starts with prefix, or a line with empty text.
    Line firstStartingWith(std::string_view prefix) const {
        for (const auto& l : lines()) {
            if (l.text.rfind(prefix, 0) == 0) return l;
        }
        return {};
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace wh::test
