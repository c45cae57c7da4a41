/*
 * Copies a component by running its type's field visitor twice, first over the original to note
 * its fields, then over the copy to set them. Notes are matched by position alone through next_,
 * so both passes must visit the same fields in the same order.
 */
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
    // Position picks the twin, so both objects must hold their components in the same order; if
    // the copy has too few, the original's handle stays.
    for (std::size_t i = 0; i < from.componentCount() && i < to->componentCount(); ++i) {
        if (&from.component(i) == original) return to->component(i).handle();
    }
    return c;
}

}  // namespace

void FieldTape::copy(Component& from, Component& to) {
    noted_.clear();
    next_ = 0;
    playing_ = false;
    from.type().visitFields(from, *this);
    playing_ = true;
    to.type().visitFields(to, *this);
}

void FieldTape::visit(const char*, Event& value) {
    if (!playing_) {
        noted_.push_back({&value});
        return;
    }
    // Only the authored bindings: listeners belong to the live component that added them.
    const Event& original = *static_cast<const Event*>(noted_[next_++].field);
    value.bindings.clear();
    for (const Event::Binding& b : original.bindings) {
        Event::Binding copied{mapped(b.target, map_), b.operation, b.argument};
        // An object passed as the argument may lie in the copied tree too, so it goes through the
        // map like the target.
        if (const auto* o = std::get_if<Handle<SceneObject>>(&b.argument); o != nullptr && o->get() != nullptr) {
            copied.argument = map_(o->get())->handle();
        }
        value.bindings.push_back(std::move(copied));
    }
}

void FieldTape::visitRef(const char*, RefSlot& slot) {
    if (!playing_) {
        noted_.push_back({nullptr, 0, slot.target()});
        return;
    }
    SceneObject* target = noted_[next_++].target;
    slot.assign(target != nullptr ? map_(target) : nullptr);
}

// Playing hands back the original's length, not the copy's own, so that the elements visited next
// match the notes.
std::size_t FieldTape::beginArray(const char*, std::size_t size) {
    if (!playing_) {
        noted_.push_back({nullptr, size});
        return size;
    }
    return noted_[next_++].count;
}

}  // namespace wh
