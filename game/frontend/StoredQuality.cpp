/*
 * Turns the stored quality word into an engine level when the component is created; the match is
 * exact and case-sensitive, so "high" leaves the level as it is.
 */
#include "game/frontend/StoredQuality.h"

#include "platform/runtime.h"

namespace wh {

void StoredQuality::created() {
    if (const std::optional<int> level = levelOf(runtime().prefs())) runtime().graphics().setQualityLevel(*level);
}

std::optional<int> StoredQuality::levelOf(const KeyValueStore& prefs) {
    if (!prefs.hasKey(kKey)) return std::nullopt;
    const std::string stored = prefs.getString(kKey);
    if (stored == "Low") return 1;
    if (stored == "Medium") return 3;
    if (stored == "High") return 4;
    return std::nullopt;
}

}  // namespace wh
