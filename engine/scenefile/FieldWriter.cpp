/*
 * Builds nested JSON on a stack whose last element is the open container. The begin calls push an
 * empty object or array, put() adds to the top one, and the end calls pop the finished container
 * and put it into the one below. Begin and end must pair up, or take() returns a root that lacks
 * the parts still open.
 */
#include "engine/scenefile/FieldWriter.h"

#include "platform/registry.h"

namespace wh {

using nlohmann::json;

FieldWriter::FieldWriter() { stack_.push_back(json::object()); }

json FieldWriter::take() { return std::move(stack_.front()); }

void FieldWriter::put(const char* name, json value) {
    // Inside an array the name is ignored and values are appended in call order.
    json& top = stack_.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[name] = std::move(value);
}

void FieldWriter::visit(const char* name, MaterialRef& value) { put(name, value ? json(value->name) : json()); }

void FieldWriter::visit(const char* name, Event& value) {
    json list = json::array();
    for (const auto& b : value.bindings) {
        Component* c = b.target.get();
        list.push_back((c != nullptr ? c->object().path() : std::string("(gone)")) + " " +
                       (c != nullptr ? c->type().name : std::string("?")) + "." + b.operation->name);
    }
    put(name, std::move(list));
}

void FieldWriter::visitEnum(const char* name, int& value, std::span<const char* const> names) {
    // A value without a name, such as 5 with three names, is written as a plain number.
    put(name, value >= 0 && static_cast<std::size_t>(value) < names.size() ? json(names[value]) : json(value));
}

void FieldWriter::visitRef(const char* name, RefSlot& slot) {
    SceneObject* o = slot.target();
    put(name, o != nullptr ? json(o->path()) : json());
}

void FieldWriter::beginRecord(const char* name) {
    names_.emplace_back(name);
    stack_.push_back(json::object());
}

void FieldWriter::endRecord() {
    // Pop before put(), which writes to the new top.
    json done = std::move(stack_.back());
    stack_.pop_back();
    put(names_.back().c_str(), std::move(done));
    names_.pop_back();
}

std::size_t FieldWriter::beginArray(const char* name, std::size_t size) {
    names_.emplace_back(name);
    stack_.push_back(json::array());
    return size;
}

void FieldWriter::endArray() { endRecord(); }

json writeFields(Component& component) {
    FieldWriter w;
    component.type().visitFields(component, w);
    return w.take();
}

}  // namespace wh
