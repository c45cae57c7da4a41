/*
 * Stores type records and finds them by name or by C++ type. byName_ owns the records, while the
 * other two maps point into them, so insert has to update all three together.
 */
#include "platform/registry.h"

namespace wh {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "integer";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Clip:
            return "sound";
    }
    return "?";
}

const Operation* TypeInfo::findOperation(std::string_view op) const {
    for (const auto& o : operations) {
        if (o->name == op) return o.get();
    }
    return nullptr;
}

// A local static is built on first use, so types can be registered during static initialisation in
// whatever order that runs.
Registry& Registry::global() {
    static Registry registry;
    return registry;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byNameIndex_.find(name);
    return it == byNameIndex_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // Taken before info is moved from. The move hands over ownership without relocating the
    // record, so the reference stays good.
    const TypeInfo& ref = *info;
    byType_[info->type] = info.get();
    // The index keys on the TypeInfo's own name; a type registered again
    // under a name that is taken replaces the old entry and its key.
    byNameIndex_.erase(info->name);
    byNameIndex_.emplace(info->name, info.get());
    // Assigning here frees a replaced record, so it comes after the index has dropped the key that
    // belonged to it.
    byName_[info->name] = std::move(info);
    return ref;
}

}  // namespace wh
