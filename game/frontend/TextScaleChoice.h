#pragma once
// The text size of the accessibility panel: 100, 125 or 150 per cent of the
// authored sizes, stored under "TextScale" and read by the window where it
// draws labels (a label that cannot grow inside its place grows as far as
// it fits). Each click takes the next size; its label says which is on.

#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class TextScaleChoice : public Component {
public:
    static constexpr const char* kTypeName = "TextScaleChoice";

    Handle<Label> label;
    std::string Caption = "TEXT SIZE";

    template <class V>
    void fields(V& v) {
        v("label", label);
        v("Caption", Caption);
    }
    static void operations(OperationList<TextScaleChoice>& op);

    void created() override;
    // The next size, round to the first, stored.
    void NextTextScale();

private:
    void show();
};

}  // namespace wh
