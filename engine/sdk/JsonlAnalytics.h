#pragma once
// The local analytics service: one JSON line per event in analytics.jsonl in
// the save folder, written only while collection is enabled. Every event is
// also kept in memory, so tests and scenarios can read what the game logged.
// Main loop only.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace wh {

class JsonlAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Seconds since the run started.
    using Clock = std::function<double()>;

    JsonlAnalytics(std::filesystem::path saveDir, Clock clock);

    void logEvent(std::string_view name) override;
    void setCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    bool collectionEnabled() const override { return enabled_; }
    // True when the save folder takes the analytics file (it is created).
    bool checkDependencies() override;
    const std::vector<std::string>& loggedEvents() const override { return events_; }

    const std::string& sessionId() const { return session_; }
    std::filesystem::path filePath() const { return saveDir_ / kFileName; }

private:
    // Opens the file for appending; -1 (and one error line) when it cannot be written.
    int openFile();

    const std::filesystem::path saveDir_;
    const Clock clock_;
    const std::string session_;
    bool enabled_ = false;
    bool unwritable_ = false;  // after the first failure, events stay in memory only
    std::vector<std::string> events_;
};

}  // namespace wh
