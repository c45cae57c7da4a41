#pragma once
// Hides its own object `time` seconds of game time after each activation.

#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace wh {

class DisCloseWqat : public Component {
public:
    static constexpr const char* kTypeName = "DisCloseWqat";

    float time = 2.0F;

    template <class V>
    void fields(V& v) {
        v("time", time);
    }
    static void operations(OperationList<DisCloseWqat>& op);

    void activated() override;

    // Starts a fresh wait; deactivating the object ends it.
    void WaitTime();

private:
    Routine waitTimeRoutine();
};

}  // namespace wh
