#pragma once
// The total beside a stages or rings counter ("/3" after "1"), counted once
// the mission is set up: the points of the current mission that move the
// counter on (its checkpoints and its course points). A mission with none
// shows no total.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class CounterTotal : public Component {
public:
    static constexpr const char* kTypeName = "CounterTotal";

    Handle<Label> TotalText;

    template <class V>
    void fields(V& v) {
        v("TotalText", TotalText);
    }

    void update() override;

    // How many points under content count a stage: checkpoints and course points.
    static int stagesBelow(const SceneObject& content);
    int total() const { return total_; }

private:
    bool counted_ = false;
    int total_ = 0;
    RefCheck refs_;
};

}  // namespace wh
