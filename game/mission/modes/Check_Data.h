#pragma once
// A free-mode coin: a "Player" body takes it, it pays and disappears, and
// every deactivation brings it back 5 seconds later.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Check_Data : public Component {
public:
    static constexpr const char* kTypeName = "Check_Data";
    static constexpr int kCoinValue = 10;
    static constexpr float kRespawnSeconds = 5.0F;

    TemplateRef Particle;

    template <class V>
    void fields(V& v) {
        v("Particle", Particle);
    }
    static void operations(OperationList<Check_Data>& op);

    void triggerEnter(Collider& other) override;
    void deactivated() override;

    void EnableTheObject();

private:
    RefCheck refs_;
};

}  // namespace wh
