#pragma once
// The completion panel's account of the run: the mission's time from its
// start to its goal, the best time kept for it (stored under bestTimeKey, and
// replaced only by a faster completion) and one to three stars from the time
// against the mission's par. Sits beside the mission controller, whose
// outcome it watches; a mission without a par shows no stars.

#include <vector>

#include "game/common/RefCheck.h"
#include "game/mission/results/StarSketch.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class MissionResult : public Component {
public:
    static constexpr const char* kTypeName = "MissionResult";

    // Seconds of a good run of each mission of the mode's list, by index; 0: no par.
    std::vector<float> Pars;
    Handle<Label> TimeText;
    Handle<Label> BestText;
    Handle<SceneObject> NewBest;  // shown when this run set the best time
    Handle<Sketch> Stars;
    StarLook look;

    template <class V>
    void fields(V& v) {
        v("Pars", Pars);
        v("TimeText", TimeText);
        v("BestText", BestText);
        v("NewBest", NewBest);
        v("Stars", Stars);
        v("StarLit", look.lit);
        v("StarDim", look.dim);
    }

    void firstFrame() override;
    void update() override;

    // What the panel shows, once the mission is completed.
    int hundredths() const { return hundredths_; }
    int best() const { return best_; }
    int stars() const { return stars_; }

private:
    void show(int hundredths);
    void showStars(int lit);

    double started_ = 0.0;
    bool shown_ = false;
    int hundredths_ = 0;
    int best_ = 0;
    int stars_ = 0;
    RefCheck refs_;
};

}  // namespace wh
