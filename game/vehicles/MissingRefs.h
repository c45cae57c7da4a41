#pragma once
// Reports an unset authored reference once per field instead of every frame,
// so a scene with a missing reference keeps running and the log stays readable.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/log.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class MissingRefs {
public:
    // Returns the target, or nullptr after logging (once) that field is unset.
    template <class T>
    T* need(const Component& owner, const Handle<T>& ref, const std::string& field) {
        if (T* target = ref.get()) return target;
        report(owner, field, "is not set; skipped");
        return nullptr;
    }
    // Logs once per key; returns whether this call logged.
    bool report(const Component& owner, const std::string& key, const std::string& what) {
        if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
        reported_.push_back(key);
        logError(owner.type().name + " on " + owner.object().path() + ": " + key + " " + what);
        return true;
    }
    // Lets a cleared fault be reported again if it comes back.
    void forget(const std::string& key) {
        reported_.erase(std::remove(reported_.begin(), reported_.end(), key), reported_.end());
    }

private:
    std::vector<std::string> reported_;
};

}  // namespace wh
