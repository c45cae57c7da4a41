/*
 * Spawns templates and logs faults in scene references, remembering the reported fields in a list.
 * The field name alone is the key, so a second, different problem with the same field stays silent
 * until forget() removes it.
 */
#include "game/common/RefCheck.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/runtime.h"

namespace wh {

SceneObject* RefCheck::spawn(const Component& owner, const TemplateRef& templ, const std::string& field, Vec3 position,
                             Quat rotation, SceneObject* parent) {
    // Checked here so that the log names the component and field at fault.
    if (templ.empty()) {
        report(owner, field, "is not set; nothing spawned");
        return nullptr;
    }
    return owner.runtime().scenes().spawn(templ, position, rotation, parent);
}

void RefCheck::report(const Component& owner, const std::string& field, const std::string& problem) {
    if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return;
    reported_.push_back(field);
    logError(owner.type().name + " on " + owner.object().path() + ": " + field + " " + problem);
}

void RefCheck::forget(const std::string& field) { std::erase(reported_, field); }

}  // namespace wh
