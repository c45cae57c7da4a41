#pragma once
// The graphics quality stored under "QualityLevel", applied from launch: the
// splash scene carries one, so that whichever scene a run goes on to draws at
// the stored level, not only once a quality-button panel has been opened. It
// stores nothing and plays no click; with nothing stored it leaves the level.

#include <optional>
#include <string>

#include "platform/objects.h"

namespace wh {

class KeyValueStore;

class StoredQuality : public Component {
public:
    static constexpr const char* kTypeName = "StoredQuality";
    static constexpr const char* kKey = "QualityLevel";

    template <class V>
    void fields(V&) {}

    void created() override;

    // The quality level a stored text names: "Low" 1, "Medium" 3, "High" 4;
    // nothing for a missing key or any other text.
    static std::optional<int> levelOf(const KeyValueStore& prefs);
};

}  // namespace wh
