#pragma once
// The "Watch replay" button of the result panels: the window build plays the
// last run again in a window of its own; where that is not offered
// (headless) the button hides itself.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class WatchReplayButton : public Component {
public:
    static constexpr const char* kTypeName = "WatchReplayButton";

    template <class V>
    void fields(V&) {}
    static void operations(OperationList<WatchReplayButton>& op);

    void created() override;
    void WatchReplay();
};

}  // namespace wh
