#pragma once
// The services a component reaches through its object's runtime.

#include <functional>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/ghosts.h"
#include "platform/graphics.h"
#include "platform/os.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/vehicle.h"

namespace wh {

class Runtime {
public:
    virtual ~Runtime() = default;
    virtual SceneService& scenes() = 0;
    virtual Time& time() = 0;
    virtual Random& random() = 0;
    virtual KeyValueStore& prefs() = 0;
    virtual Audio& audio() = 0;
    virtual Graphics& graphics() = 0;
    virtual Os& os() = 0;
    virtual Vehicles& vehicles() = 0;
    // nullptr when the run has no physics world.
    virtual Physics* physics() = 0;
    virtual AdSdk& ads() = 0;
    virtual ConsentService& consent() = 0;
    virtual Analytics& analytics() = 0;
    virtual GhostStore& ghosts() = 0;
    // Thread-safe: runs work on the main loop, in order, during the next frame.
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace wh
