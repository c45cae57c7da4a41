#pragma once
// The analytics service: events by name, no parameters.

#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(std::string_view name) = 0;
    // Collection stays off until the analytics start-up enables it; events
    // logged before that are counted but not written.
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual bool collectionEnabled() const = 0;
    // Checks that the service can run; the answer comes on the main loop.
    virtual bool checkDependencies() = 0;
    // Every event logged in this run, in order (tests and scenarios read it).
    virtual const std::vector<std::string>& loggedEvents() const = 0;
};

}  // namespace wh
