#pragma once
// Runs once at launch: asks the consent service whether ads may be requested
// and starts the ad facade's Initialization when they may, or once the
// consent form has been handled, or when no form is available to ask with.

#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Qor_ConsentStartup : public Component {
public:
    static constexpr const char* kTypeName = "Qor_ConsentStartup";

    void created() override;
};

}  // namespace wh
