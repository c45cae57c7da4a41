/*
 * Appends label:what entries to one log that every Recorder in the process shares, unless a
 * non-empty filter list leaves that callback out.
 */
#include "support/Recorder.h"

#include <algorithm>

namespace wh::test {

std::vector<std::string>& Recorder::log() {
    static std::vector<std::string> entries;
    return entries;
}

std::vector<std::string>& Recorder::only() {
    static std::vector<std::string> filter;
    return filter;
}

void Recorder::note(const std::string& what) {
    const auto& f = only();
    if (!f.empty() && std::find(f.begin(), f.end(), what) == f.end()) return;
    log().push_back(label + ":" + what);
}

}  // namespace wh::test
