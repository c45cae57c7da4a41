#pragma once
// Ghosts: the best run of a timed mission or a flying course, kept as the
// vehicle's pose at every physics step and drawn see-through in later
// attempts. They are recordings, not progress: files beside the store, never
// in it, and nothing a ghost does reaches the store.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

struct GhostPose {
    Vec3 position{0.0F};
    Quat rotation = identityRotation();
};

struct GhostRun {
    int vehicle = 0;               // index in the scene's vehicle list
    std::string vehicleName;       // that vehicle's object name, so that another vehicle set is told apart
    std::vector<GhostPose> poses;  // one each physics step from the start; the run took this many steps
};

// The ghosts kept for this player, one per mission ("career-3", "flying-1").
class GhostStore {
public:
    virtual ~GhostStore() = default;
    // The ghost of mission, or nothing: none kept yet, or one that cannot be
    // used (damaged, made with other content, of another mission), which is
    // said in one log line and, when damaged, kept aside under another name.
    virtual std::optional<GhostRun> load(std::string_view mission) = 0;
    // Keeps run as the ghost of mission when it took fewer steps than the
    // kept one, or none usable is kept. True when it was written.
    virtual bool keepIfFaster(std::string_view mission, const GhostRun& run) = 0;
    // How many ghosts are kept.
    virtual std::size_t count() = 0;
    // Deletes every kept ghost; how many went.
    virtual std::size_t removeAll() = 0;
};

// Draws the models and shapes under source once more at pose, every part in
// color (see-through when its alpha is below 1): a ghost of that vehicle. It
// only draws: it has no collider, touches no trigger, and moves nothing in
// the scene, so a run plays the same with or without it. Whoever plays the
// ghost sets source and pose; no source, nothing drawn.
class GhostModel : public Component {
public:
    static constexpr const char* kTypeName = "GhostModel";
    Color color{0.62F, 0.86F, 1.0F, 0.45F};

    template <class V>
    void fields(V& v) {
        v("color", color);
    }

    Handle<SceneObject> source;
    GhostPose pose;
};

}  // namespace wh
