#pragma once
// Keeps one label showing the coin balance or the gem balance.

#include "game/progress/Qor_SecretData.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Qor_Mandwali : public Component {
public:
    static constexpr const char* kTypeName = "Qor_Mandwali";

    Handle<Label> CashText;
    bool cash = false;
    bool Diamond = false;
    Handle<Label> DiamondText;
    // The progress object lives as long as the process, so a plain pointer is safe.
    Qor_SecretData* instance = nullptr;

    template <class V>
    void fields(V& v) {
        v("CashText", CashText);
        v("cash", cash);
        v("Diamond", Diamond);
        v("DiamondText", DiamondText);
    }
    static void operations(OperationList<Qor_Mandwali>& op);

    void created() override;
    void activated() override;
    void firstFrame() override;
    void update() override;
    void deactivated() override;
    void destroyed() override;

    void CashCheckVariation();

private:
    Qor_SecretData::Listener listener();
    void unsubscribe();
    void show(const Handle<Label>& label, int value, const char* fieldName);

    // The list subscribed to at activation, so the same one is left even if
    // the flags change meanwhile.
    Qor_SecretData::ListenerList* subscribedTo_ = nullptr;
    bool reportedMissingLabel_ = false;
};

}  // namespace wh
