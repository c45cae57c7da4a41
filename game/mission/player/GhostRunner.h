#pragma once
// The ghost of a timed career mission or a flying course: records the
// driven vehicle's pose every physics step of the attempt, keeps the run as
// the mission's ghost when it completes faster than the kept one, and plays
// the kept ghost beside the player meanwhile. Started by the mission
// controller's start event. A ghost only draws: it reaches neither the
// store nor any trigger.

#include <optional>
#include <string>

#include "platform/fields.h"
#include "platform/ghosts.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class GhostRunner : public Component {
public:
    static constexpr const char* kTypeName = "GhostRunner";
    // An attempt longer than this is not recorded further (half an hour of steps).
    static constexpr std::size_t kLongestRun = 90'000;

    Handle<GhostModel> ghost;

    template <class V>
    void fields(V& v) {
        v("ghost", ghost);
    }
    static void operations(OperationList<GhostRunner>& op);

    // After the mission controller's set-up: what to record, and the ghost to play.
    void StartGhost();
    void physicsStep() override;
    void update() override;

    // The ghost file's name of the mission being played, or empty when it has none.
    const std::string& mission() const { return mission_; }

private:
    void showGhost(bool shown);

    std::string mission_;
    Handle<SceneObject> vehicle_;  // the one recorded
    GhostRun recording_;
    bool recordingOn_ = false;
    std::optional<GhostRun> best_;
    Handle<SceneObject> bestVehicle_;
    std::size_t step_ = 0;  // physics steps since the start
};

}  // namespace wh
