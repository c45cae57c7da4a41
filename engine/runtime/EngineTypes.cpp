/*
 * Adds the engine's component types to the one global registry, where other code finds them by
 * their C++ type.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/sound/VehicleSound.h"
#include "platform/audio.h"
#include "platform/drawing.h"
#include "platform/ghosts.h"
#include "platform/lifetime.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

// Call it before content is checked: checkPictures can only print "?" for a type not registered.
void registerEngineTypes() {
    Registry& r = Registry::global();
    r.add<UiRect>();
    r.add<Label>();
    r.add<Image>();
    r.add<Button>();
    r.add<Slider>();
    r.add<Sketch>();
    r.add<SoundSource>();
    r.add<VehicleSound>();
    r.add<Shape>();
    r.add<Model>();
    r.add<PartMotion>();
    r.add<GhostModel>();
    r.add<Camera>();
    r.add<Lifetime>();
    r.add<Particles>();
}

}  // namespace wh
