#pragma once
// Runs once at launch: has the analytics service check that it can run, then
// enables collection. Until then events are counted but not written.

#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Qor_AnalyticsStartup : public Component {
public:
    static constexpr const char* kTypeName = "Qor_AnalyticsStartup";

    void created() override;
};

}  // namespace wh
