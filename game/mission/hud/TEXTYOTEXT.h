/*
 * Pairs two label handles, exposed by name through fields(), with an update() that reads Copytxt
 * and overwrites CurrentTxt, so text set on CurrentTxt elsewhere lasts until the next copy.
 */
#pragma once
// Mirrors one label's text into another every frame.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class TEXTYOTEXT : public Component {
public:
    static constexpr const char* kTypeName = "TEXTYOTEXT";

    Handle<Label> Copytxt;
    Handle<Label> CurrentTxt;

    template <class V>
    void fields(V& v) {
        v("Copytxt", Copytxt);
        v("CurrentTxt", CurrentTxt);
    }

    void update() override;

private:
    RefCheck refs_;
};

}  // namespace wh
