#pragma once
// The flying-mode count of course points passed since the scene was loaded
// (not stored).

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class CheckPoint_ : public Component {
public:
    static constexpr const char* kTypeName = "CheckPoint_";
    static Handle<CheckPoint_> instance;

    Handle<Label> CoinText;
    int Coin = 0;

    template <class V>
    void fields(V& v) {
        v("CoinText", CoinText);
        v("Coin", Coin);
    }
    static void operations(OperationList<CheckPoint_>& op);

    void created() override;
    void firstFrame() override;

    // One more point passed.
    void ShowCoin();

private:
    void showCount();

    RefCheck refs_;
};

}  // namespace wh
