#pragma once
// The free-mode count of coins taken since the scene was loaded (not stored).

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class FreeModeCoinHandler : public Component {
public:
    static constexpr const char* kTypeName = "FreeModeCoinHandler";
    static Handle<FreeModeCoinHandler> instance;

    Handle<Label> CoinText;
    int Coins = 0;

    template <class V>
    void fields(V& v) {
        v("CoinText", CoinText);
        v("Coins", Coins);
    }

    void created() override;
    void update() override;

private:
    RefCheck refs_;
};

}  // namespace wh
