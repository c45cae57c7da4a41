#pragma once
// The settings' button that deletes every kept ghost (the best runs drawn
// see-through in timed missions and flying courses). Its label says whether
// there are any to delete.

#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class GhostRemoval : public Component {
public:
    static constexpr const char* kTypeName = "GhostRemoval";

    Handle<Label> label;
    std::string RemoveText = "REMOVE GHOSTS";
    std::string NoneText = "NO GHOSTS";

    template <class V>
    void fields(V& v) {
        v("label", label);
        v("RemoveText", RemoveText);
        v("NoneText", NoneText);
    }
    static void operations(OperationList<GhostRemoval>& op);

    void activated() override;
    void RemoveGhosts();

private:
    void show();
};

}  // namespace wh
