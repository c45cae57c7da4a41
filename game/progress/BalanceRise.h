#pragma once
// A short "+N" that rises beside a coin or gem counter when the balance grows,
// while the counter itself shows the new balance at once.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class BalanceRise : public Component {
public:
    static constexpr const char* kTypeName = "BalanceRise";
    static constexpr float kShowSeconds = 1.2F;
    static constexpr float kRisePerSecond = 40.0F;  // reference pixels

    Handle<Label> Rise;
    bool gems = false;  // false: the coin balance

    template <class V>
    void fields(V& v) {
        v("Rise", Rise);
        v("gems", gems);
    }
    static void operations(OperationList<BalanceRise>& op);

    void firstFrame() override;
    void update() override;
    void HideRise();

private:
    int balance() const;

    int last_ = 0;
    float shownFor_ = 0.0F;
    RefCheck refs_;
};

}  // namespace wh
