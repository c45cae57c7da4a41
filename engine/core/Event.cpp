#include "platform/fields.h"
#include "platform/registry.h"

namespace wh {

void Event::fire() const {
    // Copies, so that a handler may add listeners or replace the scene.
    const auto bindingsNow = bindings;
    const auto listenersNow = listeners_;
    for (const auto& b : bindingsNow) {
        if (Component* c = b.target.get()) b.operation->call(*c, b.argument);
    }
    for (const auto& l : listenersNow) l();
}

}  // namespace wh
