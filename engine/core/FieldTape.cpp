#include "engine/core/FieldTape.h"

#include "platform/registry.h"

namespace wh {

namespace {

// The component in the copy that stands where c stands in the original.
Handle<Component> mapped(const Handle<Component>& c, const FieldTape::ObjectMap& map) {
    Component* original = c.get();
    if (original == nullptr) return c;
    SceneObject& from = original->object();
    SceneObject* to = map(&from);
    if (to == &from) return c;
    for (std::size_t i = 0; i < from.componentCount() && i < to->componentCount(); ++i) {
        if (&from.component(i) == original) return to->component(i).handle();
    }
    return c;
}

}  // namespace

void FieldTape::copy(Component& from, Component& to, const ObjectMap& map) {
    FieldTape tape(map);
    from.type().visitFields(from, tape);
    tape.playing_ = true;
    to.type().visitFields(to, tape);
}

void FieldTape::visit(const char*, Event& value) {
    if (!playing_) {
        values_.emplace_back(&value);
        return;
    }
    // Only the authored bindings: listeners belong to the live component that added them.
    const Event& original = *std::get<const Event*>(values_[next_++]);
    value.bindings.clear();
    for (const Event::Binding& b : original.bindings) {
        Event::Binding copied{mapped(b.target, map_), b.operation, b.argument};
        if (const auto* o = std::get_if<Handle<SceneObject>>(&b.argument); o != nullptr && o->get() != nullptr) {
            copied.argument = map_(o->get())->handle();
        }
        value.bindings.push_back(std::move(copied));
    }
}

void FieldTape::visitRef(const char*, RefSlot& slot) {
    if (!playing_) {
        values_.emplace_back(slot.target());
        return;
    }
    SceneObject* target = std::get<SceneObject*>(values_[next_++]);
    slot.assign(target != nullptr ? map_(target) : nullptr);
}

std::size_t FieldTape::beginArray(const char*, std::size_t size) {
    if (!playing_) {
        values_.emplace_back(size);
        return size;
    }
    return std::get<std::size_t>(values_[next_++]);
}

}  // namespace wh
